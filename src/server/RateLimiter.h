#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/MailLimit.h"

namespace server {

// At most `limit` events per client in any window of `window` (a sliding log), counted in this
// process. The table of clients is bounded: when it is full, the client whose last event is the
// oldest is forgotten to make room, so a new client is never refused for want of room. A call
// costs constant time (a client's log holds at most `limit` times). Thread-safe.
class RateLimiter : public MailLimit {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `limit` 0 lets everything through.
  RateLimiter(size_t limit, std::chrono::seconds window, size_t maxClients = 100000,
              Clock clock = std::chrono::steady_clock::now);

  // Counts the event and says whether it is allowed; a refused event is not counted.
  bool allow(const std::string& client);
  void setLimit(size_t limit) { _limit = limit; }
  size_t clients();

  Verdict take(const std::string& client) override {
    return allow(client) ? Verdict::Allowed : Verdict::Refused;
  }
  const char* store() const override { return "process"; }

 private:
  struct Window {
    std::string client;
    std::deque<std::chrono::steady_clock::time_point> events;
  };

  std::atomic<size_t> _limit;
  std::chrono::seconds _window;
  size_t _maxClients;
  Clock _clock;
  std::mutex _mutex;
  std::list<Window> _windows;  // by last event, oldest first
  std::unordered_map<std::string, std::list<Window>::iterator> _byClient;
};

}  // namespace server
