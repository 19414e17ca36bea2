/*
 * Keeps a sliding count of e-mails per client in Redis through a pool of hiredis connections. A
 * call takes a connection with borrow(), runs one command and hands it back through giveBack()
 * with a verdict on its health. One failure empties the pool and holds off new connections for a
 * second, so take() and reachable() then answer quickly instead of waiting for a timeout. The
 * counting runs inside a Lua script, which Redis executes as one step, so two instances cannot
 * both take a client's last place. The mutex guards the pool and the retry time and is not held
 * during network traffic.
 */
#include "server/RedisLimit.h"

#include <hiredis/hiredis.h>

#include <random>

namespace server {

namespace {

// One sliding log a client: the entries of the last window, scored by the store's own clock.
const char* kTake = R"LUA(
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local window = tonumber(ARGV[1])
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now - window)
if redis.call('ZCARD', KEYS[1]) >= tonumber(ARGV[2]) then return 0 end
redis.call('ZADD', KEYS[1], now, ARGV[3])
redis.call('PEXPIRE', KEYS[1], window)
return 1
)LUA";

// hiredis wants whole seconds and the rest in microseconds: 1500 ms becomes 1 s and 500000 us, the
// default 500 ms becomes 0 s and 500000 us.
timeval toTimeval(std::chrono::milliseconds ms) {
  return timeval{time_t(ms.count() / 1000), suseconds_t(ms.count() % 1000 * 1000)};
}

// At most five digits, so the std::stoi calls in parseUrl() cannot overflow. A sign, a space or an
// empty text is refused.
bool isNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Gives nothing on the first mistake and writes its text to `error`, which may be null. Parts left
// out keep the Endpoint defaults, port 6379 and database 0.
std::optional<RedisLimit::Endpoint> RedisLimit::parseUrl(const std::string& url,
                                                         std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Endpoint> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return fail("--redis holds a space or a control character");
  Endpoint endpoint;
  if (url.rfind("unix:", 0) == 0) {
    endpoint.unixSocket = true;
    endpoint.host = url.substr(url.rfind("unix://", 0) == 0 ? 7 : 5);
    if (endpoint.host.empty() || endpoint.host.front() != '/')
      return fail("--redis takes unix:/PATH with an absolute path");
    return endpoint;
  }
  if (url.rfind("redis://", 0) != 0) return fail("--redis takes redis://HOST[:PORT][/DB] or unix:/PATH");
  std::string rest = url.substr(8);
  // Without a slash this is npos, and substr(0, npos) then takes the whole rest as host and port.
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  if (authority.find('@') != std::string::npos)
    return fail("--redis takes no user or password; set SOLTARIN_REDIS_PASSWORD");
  if (slash != std::string::npos) {
    std::string db = rest.substr(slash + 1);
    // A bare trailing slash is accepted and keeps database 0.
    if (!db.empty()) {
      if (!isNumber(db)) return fail("--redis: the database is a number");
      endpoint.database = std::stoi(db);
    }
  }
  // This serves plain hosts; an IPv6 address has colons of its own, so the bracket branch works
  // the position out again.
  size_t colon = authority.rfind(':');
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return fail("--redis: an IPv6 host goes in [ ]");
    endpoint.host = authority.substr(1, close - 1);
    // In "[::1]:6380" the bracket closes at 4, the colon is at 5, the host is "::1" and the port
    // "6380". Without a colon right after the bracket the default port stays.
    colon = authority.size() > close + 1 && authority[close + 1] == ':' ? close + 1
                                                                          : std::string::npos;
  } else {
    endpoint.host = authority.substr(0, colon);
  }
  if (colon != std::string::npos) {
    std::string port = authority.substr(colon + 1);
    if (!isNumber(port) || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return fail("--redis: the port is a number from 1 to 65535");
    endpoint.port = std::stoi(port);
  }
  if (endpoint.host.empty()) return fail("--redis needs a host");
  return endpoint;
}

// `_limit` is read from `_settings`, not from the moved parameter, which relies on `_settings`
// being declared first.
RedisLimit::RedisLimit(Settings settings) : _settings(std::move(settings)), _limit(_settings.limit) {
  std::random_device random;
  char text[24];
  // Two 32-bit values print as 16 hex digits, which with the closing null fit the 24 bytes.
  std::snprintf(text, sizeof text, "%08x%08x", random(), random());
  _instance = text;
}

// Frees the idle connections. One that is borrowed is not in the list, so no call may be running
// when the object goes.
RedisLimit::~RedisLimit() {
  for (redisContext* context : _idle) redisFree(context);
}

// The caller owns the connection until it passes it to giveBack(). The pool has no cap: it grows
// to the number of calls that ran at the same time.
redisContext* RedisLimit::borrow() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_idle.empty()) {
      redisContext* context = _idle.back();
      _idle.pop_back();
      return context;
    }
    // Checked after the pool, so a healthy idle connection is still used during the wait. The lock
    // ends with this block, and a slow connect does not hold up other threads.
    if (std::chrono::steady_clock::now() < _retryAfter) return nullptr;
  }
  const Endpoint& e = _settings.endpoint;
  const timeval timeout = toTimeval(_settings.timeout);
  redisContext* context = e.unixSocket ? redisConnectUnixWithTimeout(e.host.c_str(), timeout)
                                       : redisConnectWithTimeout(e.host.c_str(), e.port, timeout);
  // hiredis reports a failed connect as null or as a context with `err` set. The timeout is set
  // again here because it must cover the commands too.
  bool ok = context && !context->err && redisSetTimeout(context, timeout) == REDIS_OK;
  // Once a step has failed, the later ones are skipped and `ok` stays false.
  auto command = [&](const char* format, auto... arguments) {
    if (!ok) return;
    auto* reply = static_cast<redisReply*>(redisCommand(context, format, arguments...));
    ok = reply && reply->type != REDIS_REPLY_ERROR;
    if (reply) freeReplyObject(reply);
  };
  // AUTH goes before SELECT, since a server with a password refuses other commands until then.
  if (!_settings.password.empty()) command("AUTH %s", _settings.password.c_str());
  if (e.database) command("SELECT %d", e.database);
  if (!ok) {
    // `context` may be null here; giveBack() takes that and starts the one-second wait.
    giveBack(context, false);
    return nullptr;
  }
  return context;
}

// Takes the lock itself, so it must not be called with `_mutex` held.
void RedisLimit::giveBack(redisContext* context, bool healthy) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (healthy) {
    _idle.push_back(context);
    return;
  }
  if (context) redisFree(context);
  _retryAfter = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // The others were opened before the failure and are likely as dead.
  for (redisContext* idle : _idle) redisFree(idle);
  _idle.clear();
}

// Counts one e-mail when it is allowed. With a limit of 20, the 21st within the window finds 20
// entries, adds none and is refused.
MailLimit::Verdict RedisLimit::take(const std::string& client) {
  const size_t limit = _limit;
  // Zero means no limit, and the store is not contacted at all.
  if (limit == 0) return Verdict::Allowed;
  redisContext* context = borrow();
  if (!context) return Verdict::Unavailable;
  const std::string key = "soltarin:mail:" + client;
  // A sorted set holds a member once, so two e-mails under the same name would count as one. The
  // instance text and the counter keep the names apart.
  const std::string entry = _instance + "-" + std::to_string(_counter.fetch_add(1));
  auto* reply = static_cast<redisReply*>(
      redisCommand(context, "EVAL %s 1 %s %lld %lld %s", kTake, key.c_str(),
                   static_cast<long long>(std::chrono::milliseconds(_settings.window).count()),
                   static_cast<long long>(limit), entry.c_str()));
  // An error reply counts as no answer, so the connection is dropped along with the pool. The
  // integer is read before the reply is freed.
  const bool answered = reply && reply->type == REDIS_REPLY_INTEGER;
  const bool allowed = answered && reply->integer == 1;
  if (reply) freeReplyObject(reply);
  giveBack(context, answered);
  if (!answered) return Verdict::Unavailable;
  return allowed ? Verdict::Allowed : Verdict::Refused;
}

// Shares the pool and the wait with take(): within a second of a failure it may answer false
// without trying the store, and a failed PING starts that wait too.
bool RedisLimit::reachable() {
  redisContext* context = borrow();
  if (!context) return false;
  auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
  const bool ok = reply && reply->type == REDIS_REPLY_STATUS;
  if (reply) freeReplyObject(reply);
  giveBack(context, ok);
  return ok;
}

}  // namespace server
