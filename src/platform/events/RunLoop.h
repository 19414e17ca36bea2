#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The user-interface thread's loop, as the host drives it: work posted from other threads,
// pollers called once per frame, and the host clock. Nothing else reads time.
class RunLoop {
 public:
  using Task = std::function<void()>;
  using PollerId = uint64_t;

  RunLoop() = default;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The loop of the current runtime.
  static RunLoop& main();

  // Thread-safe: runs `task` on the UI thread at the next drain.
  void post(Task task);
  // UI thread only: called once per frame until removed.
  PollerId addPoller(Task poller);
  void removePoller(PollerId id);

  // Host side: runs posted tasks (including those posted while draining) and the pollers.
  void runPending();
  // Host side: blocks up to `seconds` until a task is posted (used by the window host between
  // frames); returns at once when something is pending.
  void waitForWork(double seconds);
  bool hasPendingTasks();
  bool hasPollers() const { return !_pollers.empty(); }

  // Seconds since the host started, advanced by the host only.
  double now() const { return _now; }
  void setNow(double seconds) { _now = seconds; }

  // Drops posted tasks and pollers; for tests between cases.
  void reset();

 private:
  std::mutex _mutex;
  std::condition_variable _wakeup;
  std::vector<Task> _tasks;
  std::vector<std::pair<PollerId, Task>> _pollers;
  PollerId _nextPoller = 1;
  double _now = 0;
};

}  // namespace platform
