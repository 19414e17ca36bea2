#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/ServerLimits.h"

namespace server {

class RequestHandler;

// One io_context served by a few threads; each connection runs on a strand of its own.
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

  // Starts accepting on `threads` threads and returns. `handler` outlives the server.
  void start(const RequestHandler& handler, size_t threads);
  // One line a request on the standard output: method, path without its query, status.
  void setAccessLog(bool on) { _accessLog = on; }
  // Stops every thread soon; safe from any thread, a signal handler's included.
  void stop();
  // Waits for the threads after stop().
  void join();

  boost::asio::io_context& context() { return _context; }
  size_t connections() const { return _connections.load(); }

 private:
  void accept();

  const RequestHandler* _handler = nullptr;
  ServerLimits _limits;
  bool _accessLog = false;
  // Before the context: sessions that the context still holds count down as it goes.
  std::atomic<size_t> _connections{0};
  boost::asio::io_context _context;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> _work;
  boost::asio::ip::tcp::acceptor _acceptor;
  boost::asio::steady_timer _retry;  // after a failed accept (out of descriptors)
  std::vector<std::thread> _threads;
};

}  // namespace server
