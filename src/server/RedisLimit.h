#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/MailLimit.h"

struct redisContext;

namespace server {

// The e-mail limit kept in Redis, so that every instance counts against the same log: at most
// `limit` e-mails per client in any window of `window`, timed by the Redis server's clock. A
// store that does not answer gives Unavailable (the e-mail is refused, nothing is counted).
class RedisLimit : public MailLimit {
 public:
  struct Endpoint {
    std::string host;  // or a socket's path
    int port = 6379;
    bool unixSocket = false;
    int database = 0;
  };
  struct Settings {
    Endpoint endpoint;
    std::string password;  // from the environment, never the command line
    size_t limit = 20;
    std::chrono::seconds window{3600};
    std::chrono::milliseconds timeout{500};
  };

  // redis://HOST[:PORT][/DB] or unix:/PATH; a user or password in it is refused.
  static std::optional<Endpoint> parseUrl(const std::string& url, std::string* error);

  explicit RedisLimit(Settings settings);
  ~RedisLimit() override;
  RedisLimit(const RedisLimit&) = delete;
  RedisLimit& operator=(const RedisLimit&) = delete;

  Verdict take(const std::string& client) override;
  const char* store() const override { return "redis"; }
  bool reachable() override;
  void setLimit(size_t limit) { _limit = limit; }

 private:
  // A connection of the pool, or a new one; null when the store is not reachable.
  redisContext* borrow();
  void giveBack(redisContext* context, bool healthy);

  Settings _settings;
  std::atomic<size_t> _limit;
  std::atomic<unsigned long long> _counter{0};
  std::string _instance;  // makes the log entries of this process unique
  std::mutex _mutex;
  std::vector<redisContext*> _idle;
  // After a failure new connections wait a moment, so a store that is down costs each
  // request nothing rather than a connection attempt.
  std::chrono::steady_clock::time_point _retryAfter;
};

}  // namespace server
