/*
 * Accepts TCP connections and runs the threads that serve them, all on one io_context. listen()
 * has to succeed before start(), which sets off the accept loop and the threads; a connection
 * within the bound becomes an HttpSession on a strand of its own. stop() makes the threads leave
 * run() and join() waits for them, and the destructor does both before the members go.
 */
#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/strand.hpp>

#include "server/HttpSession.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace server {

// The work guard keeps run() from returning when nothing is pending. The retry timer shares the
// acceptor's strand, so their callbacks never overlap.
HttpServer::HttpServer(ServerLimits limits)
    : _limits(limits),
      _work(asio::make_work_guard(_context)),
      _acceptor(asio::make_strand(_context)),
      _retry(_acceptor.get_executor()) {}

HttpServer::~HttpServer() {
  stop();
  join();
}

bool HttpServer::listen(const std::string& address, unsigned short port, std::string* error) {
  boost::system::error_code ec;
  auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    if (error) *error = "not an IP address: " + address;
    return false;
  }
  tcp::endpoint endpoint(ip, port);
  _acceptor.open(endpoint.protocol(), ec);
  if (!ec) _acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) _acceptor.bind(endpoint, ec);
  if (!ec) _acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error)
      *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    // close() overwrites ec, so the message has to be built first.
    _acceptor.close(ec);
    return false;
  }
  return true;
}

std::string HttpServer::address() const {
  boost::system::error_code ec;
  return _acceptor.local_endpoint(ec).address().to_string();
}

// The socket itself is asked, so after listening on port 0 this is the port the system chose.
unsigned short HttpServer::port() const {
  boost::system::error_code ec;
  return _acceptor.local_endpoint(ec).port();
}

void HttpServer::start(const RequestHandler& handler, size_t threads) {
  // Only the address is kept: the handler must outlive the threads.
  _handler = &handler;
  asio::dispatch(_acceptor.get_executor(), [this] { accept(); });
  for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
    _threads.emplace_back([this] { _context.run(); });
}

void HttpServer::stop() {
  _context.stop();
}

void HttpServer::join() {
  for (auto& t : _threads)
    if (t.joinable()) t.join();
  // Emptying the list makes a second join(), such as the destructor's, do nothing.
  _threads.clear();
}

void HttpServer::accept() {
  _acceptor.async_accept(asio::make_strand(_context), [this](boost::system::error_code ec,
                                                             tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !_acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: try again a little later rather than spin, while the
      // connections being served finish and free theirs.
      _retry.expires_after(std::chrono::milliseconds(50));
      _retry.async_wait([this](boost::system::error_code waited) {
        if (!waited) accept();
      });
      return;
    }
    // Past the bound a connection is closed at once rather than left in the backlog.
    if (_connections.fetch_add(1) >= _limits.maxConnections) {
      // fetch_add() returned the count before this connection: with a bound of 2 and 2 open it
      // gives 2, so the third is refused and its own count taken back.
      _connections.fetch_sub(1);
      boost::system::error_code ignored;
      socket.close(ignored);
    } else {
      std::make_shared<HttpSession>(std::move(socket), *_handler, _limits, _connections, _accessLog)
          ->start();
    }
    // async_accept() returns at once, so this queues the next accept rather than recursing.
    accept();
  });
}

}  // namespace server
