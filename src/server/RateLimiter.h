#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// At most `limit` events per client in any window of `window` (a sliding log). Thread-safe.
// The table of clients is bounded too: when it is full and none of its clients has an event
// left inside the window, a new client is refused rather than the memory growing.
class RateLimiter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `limit` 0 lets everything through.
  RateLimiter(size_t limit, std::chrono::seconds window, size_t maxClients = 100000,
              Clock clock = std::chrono::steady_clock::now);

  // Counts the event and says whether it is allowed; a refused event is not counted.
  bool allow(const std::string& client);

 private:
  void forgetExpired(std::chrono::steady_clock::time_point now);

  size_t _limit;
  std::chrono::seconds _window;
  size_t _maxClients;
  Clock _clock;
  std::mutex _mutex;
  std::unordered_map<std::string, std::deque<std::chrono::steady_clock::time_point>> _events;
};

}  // namespace server
