/*
 * Wraps each message in a job for the JobQueue; the job reports exactly one outcome through
 * `done`, whether it was delivered, dropped or not started.
 */
#include "server/MailQueue.h"

#include <cstdio>

namespace server {

MailQueue::MailQueue(std::shared_ptr<MailDelivery> delivery, size_t threads, size_t maxPending)
    : _delivery(std::move(delivery)), _queue(threads, maxPending) {}

MailQueue::~MailQueue() {
  _queue.stop();
}

bool MailQueue::submit(std::string fromAddress, std::string to, std::string message,
                       MailHandover handover, Done done) {
  return _queue.push([this, fromAddress = std::move(fromAddress), to = std::move(to),
                      message = std::move(message), handover = std::move(handover),
                      done = std::move(done)](bool started) {
    if (!started) return done(Outcome::Stopped);
    // Asked again here because the message may have waited in the queue past its deadline.
    if (!handover.wanted()) return done(Outcome::Abandoned);
    std::string error;
    bool delivered = _delivery->deliver(fromAddress, to, message, handover, &error);
    // The address is the reader's; the log names only what went wrong.
    if (!delivered) std::fprintf(stderr, "mail not delivered: %s\n", error.c_str());
    // A failed delivery counts as Abandoned if the handover has lapsed by now, since deliver()
    // also gives up for that reason.
    done(delivered ? Outcome::Delivered
                   : handover.wanted() ? Outcome::Failed : Outcome::Abandoned);
  });
}

}  // namespace server
