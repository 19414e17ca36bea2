/*
 * Runs jobs on the queue's threads and sends their results back to one run loop. Plain jobs and
 * result jobs both go through execute, which wraps them for the queue; a result job posts its task
 * from the worker.
 */
#include "platform/io/WorkerPool.h"

#include <sched.h>

#include <algorithm>

#include "platform/io/IoState.h"

namespace platform {

WorkerPool::WorkerPool(size_t threads, RunLoop& loop) : _loop(loop), _queue(threads) {}

WorkerPool::~WorkerPool() = default;

size_t WorkerPool::usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t WorkerPool::defaultThreadCount() {
  // One usable core still gives 2 threads, and 32 cores give 8.
  return std::clamp<size_t>(usableCores(), 2, 8);
}

WorkerPool& WorkerPool::shared() {
  return IoState::current().workers;
}

void WorkerPool::execute(Job job) {
  // A job the pool drops unstarted is released without running.
  _queue.push([job = std::move(job)](bool started) {
    if (started) job();
  });
}

void WorkerPool::executeThenPost(JobWithResult job) {
  execute([this, job = std::move(job)] {
    RunLoop::Task result = job();
    if (result) _loop.post(std::move(result));
  });
}

void WorkerPool::waitIdle() {
  _queue.waitIdle();
}

}  // namespace platform
