#include "platform/io/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(size_t threads) {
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

size_t WorkerPool::defaultThreadCount() {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
}

WorkerPool& WorkerPool::shared() {
  // The loop must outlive the pool: workers may still post to it while the pool shuts down.
  RunLoop::main();
  static WorkerPool pool;
  return pool;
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
  execute([job = std::move(job)] {
    RunLoop::Task result = job();
    if (result) RunLoop::main().post(std::move(result));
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
      ++_active;
    }
    job();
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
