/*
 * Gathers work for the UI thread and runs it once per frame. Other threads reach it only through
 * post(), which fills a queue under the mutex; the pollers have no lock and belong to the UI
 * thread. runPending() calls the pollers, then drains the queue until it stays empty.
 */
#include "platform/events/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "platform/events/EventsState.h"

namespace platform {

RunLoop& RunLoop::main() {
  return EventsState::current().mainLoop;
}

void RunLoop::post(Task task) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _tasks.push_back(std::move(task));
  }
  _wakeup.notify_all();
}

RunLoop::PollerId RunLoop::addPoller(Task poller) {
  PollerId id = _nextPoller++;
  _pollers.emplace_back(id, std::move(poller));
  return id;
}

void RunLoop::removePoller(PollerId id) {
  auto it =
      std::find_if(_pollers.begin(), _pollers.end(), [&](const auto& p) { return p.first == id; });
  // Emptied, not erased, so the indices runPending() is walking stay valid; it sweeps empty
  // entries after its pass.
  if (it != _pollers.end()) it->second = nullptr;
}

void RunLoop::runPending() {
  // Pollers first: they may post completions that belong to this frame.
  for (size_t i = 0; i < _pollers.size(); ++i) {
    if (_pollers[i].second) {
      // Called through a copy, since the poller may remove itself or add another, which can
      // reallocate the vector.
      Task p = _pollers[i].second;
      p();
    }
  }
  _pollers.erase(
      std::remove_if(_pollers.begin(), _pollers.end(), [](const auto& p) { return !p.second; }),
      _pollers.end());
  for (;;) {
    std::vector<Task> batch;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Swapped out so tasks run unlocked and can call post() themselves; what they post forms the
      // next batch.
      batch.swap(_tasks);
    }
    if (batch.empty()) break;
    for (auto& t : batch) t();
  }
}

void RunLoop::waitForWork(double seconds) {
  std::unique_lock<std::mutex> lock(_mutex);
  if (!_tasks.empty()) return;
  // The predicate keeps a spurious wakeup from ending the wait early.
  _wakeup.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !_tasks.empty(); });
}

bool RunLoop::hasPendingTasks() {
  std::lock_guard<std::mutex> lock(_mutex);
  return !_tasks.empty();
}

void RunLoop::reset() {
  std::lock_guard<std::mutex> lock(_mutex);
  _tasks.clear();
  _pollers.clear();
  _now = 0;
}

}  // namespace platform
