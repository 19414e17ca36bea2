#include "platform/io/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(size_t threads) {
  threads = std::max<size_t>(1, threads);
  threads_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wakeup_.notify_all();
  for (auto& t : threads_) t.join();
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wakeup_.notify_one();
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
      std::unique_lock<std::mutex> lock(mutex_);
      wakeup_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++active_;
    }
    job();
    job = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --active_;
      if (active_ == 0 && jobs_.empty()) idle_.notify_all();
    }
  }
}

void WorkerPool::waitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (active_ == 0 && jobs_.empty()); });
}

}  // namespace platform
