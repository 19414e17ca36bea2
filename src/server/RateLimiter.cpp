/*
 * Keeps the times of each client's allowed events, oldest first, in a table behind one mutex.
 */
#include "server/RateLimiter.h"

namespace server {

RateLimiter::RateLimiter(size_t limit, std::chrono::seconds window, size_t maxClients, Clock clock)
    : _limit(limit), _window(window), _maxClients(maxClients), _clock(std::move(clock)) {}

bool RateLimiter::allow(const std::string& client) {
  if (_limit == 0) return true;
  std::lock_guard<std::mutex> lock(_mutex);
  auto now = _clock();
  auto it = _events.find(client);
  if (it == _events.end()) {
    // The sweep walks the whole table, so it is left until a new client meets a full one.
    if (_events.size() >= _maxClients) forgetExpired(now);
    if (_events.size() >= _maxClients) return false;
    it = _events.emplace(client, std::deque<std::chrono::steady_clock::time_point>()).first;
  }
  auto& times = it->second;
  while (!times.empty() && now - times.front() >= _window) times.pop_front();
  // With a limit of 3 in 60 seconds and events at 0, 10 and 20, second 59 is refused; at 60 the
  // first one drops out and the event passes.
  if (times.size() >= _limit) return false;
  times.push_back(now);
  return true;
}

void RateLimiter::forgetExpired(std::chrono::steady_clock::time_point now) {
  for (auto it = _events.begin(); it != _events.end();) {
    if (it->second.empty() || now - it->second.back() >= _window)
      it = _events.erase(it);
    else
      ++it;
  }
}

}  // namespace server
