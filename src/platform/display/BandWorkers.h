#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads that draw the bands of one frame together with the thread that asks. They
// wait for work between frames and end with the object.
class BandWorkers {
 public:
  // `helpers` threads besides the caller's own.
  explicit BandWorkers(int helpers);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int helpers() const { return int(_threads.size()); }
  // Runs `job(i)` for every i in [0, count), the caller taking its share; returns when all
  // have ended.
  void run(int count, const std::function<void(int)>& job);

 private:
  void work();
  // Takes and runs jobs of the current batch until none is left.
  void drain(std::unique_lock<std::mutex>& lock);

  std::mutex _lock;
  std::condition_variable _wake, _done;
  const std::function<void(int)>* _job = nullptr;
  int _count = 0, _next = 0, _running = 0;
  unsigned _batch = 0;
  bool _stop = false;
  std::vector<std::thread> _threads;
};

}  // namespace platform
