#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/ServerLimits.h"

namespace server {

class AccessLog;
class HttpSession;
class RequestHandler;
class ServerMetrics;

// An event loop a thread, each with an io_context of its own, and the connections dealt to them
// in turn: a connection lives on one loop from its accept to its close, so no two threads share a
// queue, a reactor or a timer heap. The acceptor, the signals and main's timers have a loop and a
// thread of their own, so accepting never waits behind the connections being served.
class HttpServer {
 public:
  explicit HttpServer(ServerLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens (port 0: a free port). False and `error` set when it cannot.
  bool listen(const std::string& address, unsigned short port, std::string* error);
  std::string address() const;
  unsigned short port() const;

  // Starts `threads` event loops, accepting on the control loop, and returns. `handler`
  // outlives the server.
  void start(const RequestHandler& handler, size_t threads);
  // Requests read from now on go to `handler` (settings reloaded); those under way finish with
  // the one they began with, which must outlive the server too.
  void replaceHandler(const RequestHandler& handler) { _handler = &handler; }
  // A line a request: time, client, method, path without its query, status, bytes, duration.
  void setAccessLog(AccessLog* log) { _log = log; }
  void setMetrics(ServerMetrics* metrics) { _metrics = metrics; }
  // Stops accepting, closes the connections that wait for a request and ends the others after
  // their reply; connections() falls to 0 once every request under way is answered.
  void drain();
  // Stops every thread soon; safe from any thread, a signal handler's included.
  void stop();
  // Waits for the threads after stop().
  void join();

  // The control loop: the acceptor's, and where main's signals and timers run.
  boost::asio::io_context& context() { return _control; }
  size_t connections() const { return _connections.load(); }

 private:
  friend class HttpSession;
  void accept();
  // The client's share of connections: false when it holds its cap already.
  bool admit(const std::string& client);
  void release(const std::string& client, HttpSession* session);

  std::atomic<const RequestHandler*> _handler{nullptr};
  ServerLimits _limits;
  std::atomic<AccessLog*> _log{nullptr};  // set again on SIGHUP while requests are answered
  ServerMetrics* _metrics = nullptr;
  std::atomic<bool> _draining{false};
  // Before the context: sessions that the context still holds count down as it goes.
  std::atomic<size_t> _connections{0};
  std::mutex _clientsMutex;
  std::unordered_map<std::string, size_t> _perClient;
  std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> _sessions;
  struct Loop {
    boost::asio::io_context context{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
        context.get_executor()};
  };
  // Before the loops too, for the same reason; made by start().
  std::vector<std::unique_ptr<Loop>> _loops;
  size_t _nextLoop = 0;  // the acceptor's only
  boost::asio::io_context _control{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> _work;
  boost::asio::ip::tcp::acceptor _acceptor;
  boost::asio::steady_timer _retry;  // after a failed accept (out of descriptors)
  std::chrono::milliseconds _backoff{0};
  // Connections the descriptor limit leaves room for, a reserve kept aside.
  static constexpr size_t kReserve = 32;
  // At most one loop for this many descriptors the process may open.
  static constexpr size_t kDescriptorsALoop = 24;
  size_t _descriptorBudget = SIZE_MAX;
  std::vector<std::thread> _threads;
};

}  // namespace server
