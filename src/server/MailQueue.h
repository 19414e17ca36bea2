#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/JobQueue.h"
#include "server/MailDelivery.h"

namespace server {

// Runs deliveries on a few threads of its own, so a slow relay never holds up the threads that
// serve requests. The queue is bounded: a burst past it is refused at once.
class MailQueue {
 public:
  using Done = std::function<void(bool delivered)>;

  MailQueue(std::shared_ptr<MailDelivery> delivery, size_t threads, size_t maxPending);
  // Messages not yet started are dropped (their Done runs with false); running ones finish.
  ~MailQueue();
  MailQueue(const MailQueue&) = delete;
  MailQueue& operator=(const MailQueue&) = delete;

  // False, without calling `done`, when the queue is full or stopping. `done` runs on a mail
  // thread.
  bool submit(std::string fromAddress, std::string to, std::string message, Done done);

 private:
  std::shared_ptr<MailDelivery> _delivery;
  // Last: its threads end before the delivery goes.
  platform::JobQueue _queue;
};

}  // namespace server
