/*
 * Runs queued jobs on a fixed set of threads, taking the oldest first. execute() appends to _jobs
 * under _mutex and wakes one worker; run() takes the job and calls it with the mutex released.
 * executeThenPost() wraps a job so that its result goes to _loop from the worker itself.
 */
#include "platform/io/WorkerPool.h"

#include <sched.h>

#include <algorithm>

#include "platform/io/IoState.h"

namespace platform {

WorkerPool::WorkerPool(size_t threads, RunLoop& loop) : _loop(loop) {
  threads = std::max<size_t>(1, threads);
  _threads.reserve(threads);
  for (size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    _jobs.clear();
  }
  _wakeup.notify_all();
  for (auto& t : _threads) t.join();
}

size_t WorkerPool::usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t WorkerPool::defaultThreadCount() {
  return std::clamp<size_t>(usableCores(), 2, 8);
}

WorkerPool& WorkerPool::shared() {
  return IoState::current().workers;
}

void WorkerPool::execute(Job job) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping) return;
    _jobs.push_back(std::move(job));
  }
  _wakeup.notify_one();
}

void WorkerPool::executeThenPost(JobWithResult job) {
  execute([this, job = std::move(job)] {
    RunLoop::Task result = job();
    if (result) _loop.post(std::move(result));
  });
}

void WorkerPool::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wakeup.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      // Counted under the same lock as the pop, so waitIdle() can't find the queue empty and
      // _active at zero while a job is in hand.
      ++_active;
    }
    job();
    // Frees what the job captured before _active drops, so a caller of waitIdle() doesn't go on
    // while a finished job still holds objects.
    job = nullptr;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      --_active;
      if (_active == 0 && _jobs.empty()) _idle.notify_all();
    }
  }
}

void WorkerPool::waitIdle() {
  std::unique_lock<std::mutex> lock(_mutex);
  _idle.wait(lock, [this] { return _stopping || (_active == 0 && _jobs.empty()); });
}

}  // namespace platform
