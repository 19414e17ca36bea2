#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/JobQueue.h"
#include "server/MailDelivery.h"
#include "server/MailHandover.h"

namespace server {

// Runs deliveries on a few threads of its own, so a slow relay never holds up the threads that
// serve requests. The queue is bounded: a burst past it is refused at once. A message whose
// reader no longer waits is dropped before it reaches the relay.
class MailQueue {
 public:
  enum class Outcome {
    Delivered,
    Failed,     // the relay or the outbox did not take it
    Abandoned,  // the reader went or the deadline passed before it was handed on
    Stopped,    // the server stops; never handed on
  };
  using Done = std::function<void(Outcome)>;

  MailQueue(std::shared_ptr<MailDelivery> delivery, size_t threads, size_t maxPending);
  // Waits for the deliveries under way, then answers the others Stopped.
  ~MailQueue();
  MailQueue(const MailQueue&) = delete;
  MailQueue& operator=(const MailQueue&) = delete;

  // False, without calling `done`, when the queue is full or stopping. `done` runs on a mail
  // thread (or in stop()).
  bool submit(std::string fromAddress, std::string to, std::string message, MailHandover handover,
              Done done);
  // Takes no more; messages not yet started are answered Stopped at once, the ones under way
  // finish within their deadline.
  void stop() { _queue.close(); }
  // Waiting and under way.
  size_t queued() { return _queue.size(); }

 private:
  std::shared_ptr<MailDelivery> _delivery;
  // Last: its threads end before the delivery goes.
  platform::JobQueue _queue;
};

}  // namespace server
