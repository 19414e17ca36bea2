#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/JobQueue.h"
#include "platform/events/RunLoop.h"

namespace platform {

// A few threads for reading and decoding files, so the UI thread never waits on I/O.
// Results travel back as tasks posted to the UI thread's RunLoop, the one current when the pool
// was made (workers never look up what is current).
class WorkerPool {
 public:
  using Job = std::function<void()>;
  // Runs on a worker; the task it returns (when not empty) is posted to the UI thread.
  using JobWithResult = std::function<RunLoop::Task()>;

  explicit WorkerPool(size_t threads = defaultThreadCount(), RunLoop& loop = RunLoop::main());
  // Jobs not yet started are dropped; running ones finish first.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The cores this process may run on (fewer than the machine's when it is pinned to some).
  static size_t usableCores();
  // The usable cores, kept between 2 and 8.
  static size_t defaultThreadCount();
  // The pool of the current runtime, which its loaders share.
  static WorkerPool& shared();
  RunLoop& loop() const { return _loop; }

  size_t threadCount() const { return _queue.threadCount(); }
  // Thread-safe.
  void execute(Job job);
  void executeThenPost(JobWithResult job);
  // Blocks until no job is queued or running (so every result has been posted). The headless
  // host calls it before each frame, which makes loads finish at a fixed frame.
  void waitIdle();

 private:
  // Outlives the pool: workers may still post to it while the pool shuts down.
  RunLoop& _loop;
  JobQueue _queue;
};

}  // namespace platform
