/*
 * Keeps a list of windows and a map into it in step under one mutex. A window moves to the back
 * only when an event is counted, so the front is the one idle longest, and both expiry and
 * eviction take from there.
 */
#include "server/RateLimiter.h"

namespace server {

RateLimiter::RateLimiter(size_t limit, std::chrono::seconds window, size_t maxClients, Clock clock)
    : _limit(limit), _window(window), _maxClients(std::max<size_t>(1, maxClients)),
      _clock(std::move(clock)) {
  _byClient.reserve(std::min<size_t>(_maxClients, 1 << 16));
}

bool RateLimiter::allow(const std::string& client) {
  const size_t limit = _limit;
  if (limit == 0) return true;
  std::lock_guard<std::mutex> lock(_mutex);
  // Read under the lock, so that times enter the list in order.
  const auto now = _clock();
  // Clients whose last event left the window go first; each is removed once.
  while (!_windows.empty() && now - _windows.front().events.back() >= _window) {
    _byClient.erase(_windows.front().client);
    _windows.pop_front();
  }
  auto found = _byClient.find(client);
  if (found == _byClient.end()) {
    if (_byClient.size() >= _maxClients) {
      _byClient.erase(_windows.front().client);
      _windows.pop_front();
    }
    // The limit is at least 1 here, so a new window gets its event below; none stays empty, which
    // back() above relies on.
    _windows.push_back({client, {}});
    found = _byClient.emplace(client, std::prev(_windows.end())).first;
  }
  auto& events = found->second->events;
  while (!events.empty() && now - events.front() >= _window) events.pop_front();
  if (events.size() >= limit) return false;
  events.push_back(now);
  // splice() moves the node itself, so the iterator in the map stays valid.
  _windows.splice(_windows.end(), _windows, found->second);
  return true;
}

size_t RateLimiter::clients() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _byClient.size();
}

}  // namespace server
