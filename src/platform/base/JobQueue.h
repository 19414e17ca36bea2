#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Jobs run in order of arrival on a few threads of the queue's own, behind one mutex and one
// condition variable. Thread-safe.
class JobQueue {
 public:
  // Called with true on a queue thread, or with false on the stopping thread when the queue
  // stops before the job started.
  using Job = std::function<void(bool started)>;

  explicit JobQueue(size_t threads, size_t maxPending = std::numeric_limits<size_t>::max());
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  // False, without calling the job, when the queue holds `maxPending` jobs or is stopping.
  bool push(Job job);
  // Blocks until no job is queued or running.
  void waitIdle();
  // The jobs not started are called with false, the running ones finish; then the threads end.
  void stop();
  // Takes no more jobs and calls the ones not started with false now, on this thread; the
  // running ones go on (stop() waits for them).
  void close();
  // Jobs queued and running.
  size_t size();
  size_t threadCount() const { return _threads.size(); }

 private:
  void _run();

  const size_t _maxPending;
  std::mutex _mutex;
  std::condition_variable _wakeup;
  std::condition_variable _idle;
  std::deque<Job> _jobs;
  size_t _active = 0;
  bool _stopping = false;
  bool _closed = false;
  std::vector<std::thread> _threads;
};

}  // namespace platform
