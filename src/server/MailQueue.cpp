/*
 * Passes mail jobs from the submitting threads to worker threads through one queue and one mutex.
 * An accepted job's `done` gets the delivery's result in run, or false from the destructor if the
 * job was still waiting.
 */
#include "server/MailQueue.h"

#include <cstdio>

namespace server {

MailQueue::MailQueue(std::shared_ptr<MailDelivery> delivery, size_t threads, size_t maxPending)
    : _delivery(std::move(delivery)), _maxPending(maxPending) {
  for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
    _threads.emplace_back([this] { run(); });
}

MailQueue::~MailQueue() {
  std::deque<Job> dropped;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    // Taken out under the lock but answered after the joins, with the mutex free, so a `done` that
    // calls submit gets false instead of a deadlock.
    dropped.swap(_jobs);
  }
  _wakeup.notify_all();
  for (auto& t : _threads) t.join();
  for (auto& job : dropped) job.done(false);
}

bool MailQueue::submit(std::string fromAddress, std::string to, std::string message, Done done) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Jobs being delivered have left the queue and do not count: 2 threads and a limit of 10 allow
    // 12 at once.
    if (_stopping || _jobs.size() >= _maxPending) return false;
    _jobs.push_back({std::move(fromAddress), std::move(to), std::move(message), std::move(done)});
  }
  _wakeup.notify_one();
  return true;
}

void MailQueue::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wakeup.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    std::string error;
    bool delivered = _delivery->deliver(job.fromAddress, job.to, job.message, &error);
    // The address is the reader's; the log names only what went wrong.
    if (!delivered) std::fprintf(stderr, "mail not delivered: %s\n", error.c_str());
    job.done(delivered);
  }
}

}  // namespace server
