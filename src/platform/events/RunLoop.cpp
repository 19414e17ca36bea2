#include "platform/events/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace platform {

namespace {
std::condition_variable& wakeup() {
  static std::condition_variable cv;
  return cv;
}
}  // namespace

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

void RunLoop::post(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wakeup().notify_all();
}

RunLoop::PollerId RunLoop::addPoller(Task poller) {
  PollerId id = nextPoller_++;
  pollers_.emplace_back(id, std::move(poller));
  return id;
}

void RunLoop::removePoller(PollerId id) {
  auto it =
      std::find_if(pollers_.begin(), pollers_.end(), [&](const auto& p) { return p.first == id; });
  if (it != pollers_.end()) it->second = nullptr;
}

void RunLoop::runPending() {
  // Pollers first: they may post completions that belong to this frame.
  for (size_t i = 0; i < pollers_.size(); ++i) {
    if (pollers_[i].second) {
      Task p = pollers_[i].second;
      p();
    }
  }
  pollers_.erase(
      std::remove_if(pollers_.begin(), pollers_.end(), [](const auto& p) { return !p.second; }),
      pollers_.end());
  for (;;) {
    std::vector<Task> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(tasks_);
    }
    if (batch.empty()) break;
    for (auto& t : batch) t();
  }
}

void RunLoop::waitForWork(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!tasks_.empty()) return;
  wakeup().wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !tasks_.empty(); });
}

bool RunLoop::hasPendingTasks() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !tasks_.empty();
}

void RunLoop::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.clear();
  pollers_.clear();
  now_ = 0;
}

}  // namespace platform
