/*
 * Spreads numbered jobs over helper threads and the caller. run publishes the job and a new batch
 * number under the lock, wakes the helpers and drains with them; the lock is released while a job
 * runs.
 */
#include "platform/display/BandWorkers.h"

namespace platform {

BandWorkers::BandWorkers(int helpers) {
  for (int i = 0; i < helpers; ++i) _threads.emplace_back([this] { work(); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard lock(_lock);
    _stop = true;
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

void BandWorkers::drain(std::unique_lock<std::mutex>& lock) {
  while (_job && _next < _count) {
    const int i = _next++;
    const auto* job = _job;
    // Counted before unlocking, so run cannot return while this job still uses its function.
    ++_running;
    lock.unlock();
    (*job)(i);
    lock.lock();
    --_running;
  }
  if (_next >= _count && _running == 0) _done.notify_all();
}

void BandWorkers::work() {
  std::unique_lock lock(_lock);
  // A helper that starts late skips the batch already under way; the caller drains it.
  unsigned seen = _batch;
  for (;;) {
    _wake.wait(lock, [&] { return _stop || _batch != seen; });
    if (_stop) return;
    seen = _batch;
    drain(lock);
  }
}

void BandWorkers::run(int count, const std::function<void(int)>& job) {
  std::unique_lock lock(_lock);
  _job = &job;
  _count = count;
  _next = 0;
  ++_batch;
  lock.unlock();
  _wake.notify_all();
  lock.lock();
  drain(lock);
  _done.wait(lock, [&] { return _next >= _count && _running == 0; });
  _job = nullptr;
}

}  // namespace platform
