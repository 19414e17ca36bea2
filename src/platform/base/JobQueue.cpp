/*
 * Runs callbacks on a fixed set of threads that take them from one deque under _mutex. An accepted
 * job is called with true by a worker, or with false by stop() or close(). Those calls happen
 * outside the lock, so a job may itself use push() or size().
 */
#include "platform/base/JobQueue.h"

#include <algorithm>

namespace platform {

JobQueue::JobQueue(size_t threads, size_t maxPending) : _maxPending(maxPending) {
  // With no thread at all, accepted jobs would wait for ever.
  threads = std::max<size_t>(1, threads);
  _threads.reserve(threads);
  for (size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { _run(); });
}

JobQueue::~JobQueue() {
  stop();
}

bool JobQueue::push(Job job) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping || _closed || _jobs.size() >= _maxPending) return false;
    _jobs.push_back(std::move(job));
  }
  _wakeup.notify_one();
  return true;
}

void JobQueue::stop() {
  std::deque<Job> dropped;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    // Emptied under the lock, so no worker can start a job that is about to be called with false.
    dropped.swap(_jobs);
  }
  _wakeup.notify_all();
  _idle.notify_all();
  for (auto& t : _threads)
    if (t.joinable()) t.join();
  for (Job& job : dropped) job(false);
}

void JobQueue::close() {
  std::deque<Job> dropped;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _closed = true;
    dropped.swap(_jobs);
  }
  for (Job& job : dropped) job(false);
}

size_t JobQueue::size() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.size() + _active;
}

void JobQueue::_run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wakeup.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      // Raised under the same lock as the pop, so size() and waitIdle() never miss a job between
      // the two.
      ++_active;
    }
    job(true);
    // What the job holds goes before the queue counts it done.
    job = nullptr;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      --_active;
      if (_active == 0 && _jobs.empty()) _idle.notify_all();
    }
  }
}

void JobQueue::waitIdle() {
  std::unique_lock<std::mutex> lock(_mutex);
  _idle.wait(lock, [this] { return _stopping || (_active == 0 && _jobs.empty()); });
}

}  // namespace platform
