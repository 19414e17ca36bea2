#include "server/HttpServer.h"

#include <sys/resource.h>

#include <filesystem>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include "server/ClientAddress.h"
#include "server/HttpSession.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace server {

HttpServer::HttpServer(ServerLimits limits)
    : _limits(std::move(limits)),
      _work(asio::make_work_guard(_control)),
      _acceptor(_control),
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
  _handler = &handler;
  rlimit limit{};
  const bool bounded = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  size_t loops = std::max<size_t>(1, threads);
  // A loop holds three descriptors of its own (epoll, its wake-up, its timers): under a small
  // limit fewer loops leave the descriptors to the connections.
  if (bounded)
    loops = std::min(loops, std::max<size_t>(1, size_t(limit.rlim_cur) / kDescriptorsALoop));
  for (size_t i = 0; i < loops; ++i) {
    _loops.push_back(std::make_unique<Loop>());
    // A timer makes the loop open its descriptors now, so that they are counted below.
    asio::steady_timer opens(_loops.back()->context);
  }
  if (bounded) {
    // What the process holds already (the loops, the listening socket, logs) is not for the
    // connections; what is left, less a reserve for the files served and the libraries.
    std::error_code ec;
    size_t open = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      ++open;
    const size_t total = size_t(limit.rlim_cur);
    const size_t left = total > open ? total - open : 0;
    _descriptorBudget = left > 2 * kReserve ? left - kReserve : left / 2;
  }
  for (auto& loop : _loops) _threads.emplace_back([&context = loop->context] { context.run(); });
  asio::dispatch(_acceptor.get_executor(), [this] { accept(); });
  _threads.emplace_back([this] { _control.run(); });
}

void HttpServer::drain() {
  if (_draining.exchange(true)) return;
  asio::dispatch(_acceptor.get_executor(), [this] {
    boost::system::error_code ignored;
    _retry.cancel();
    _acceptor.close(ignored);
  });
  std::vector<std::shared_ptr<HttpSession>> sessions;
  {
    std::lock_guard<std::mutex> lock(_clientsMutex);
    for (auto& [raw, weak] : _sessions)
      if (auto session = weak.lock()) sessions.push_back(std::move(session));
  }
  for (auto& session : sessions) session->drain();
}

void HttpServer::stop() {
  _control.stop();
  for (auto& loop : _loops) loop->context.stop();
}

void HttpServer::join() {
  for (auto& t : _threads)
    if (t.joinable()) t.join();
  // Emptying the list makes a second join(), such as the destructor's, do nothing.
  _threads.clear();
}

bool HttpServer::admit(const std::string& client) {
  std::lock_guard<std::mutex> lock(_clientsMutex);
  size_t& count = _perClient[client];
  if (count >= _limits.connectionsPerClient) {
    if (count == 0) _perClient.erase(client);
    return false;
  }
  ++count;
  return true;
}

void HttpServer::release(const std::string& client, HttpSession* session) {
  std::lock_guard<std::mutex> lock(_clientsMutex);
  _sessions.erase(session);
  if (client.empty()) return;
  auto it = _perClient.find(client);
  if (it != _perClient.end() && --it->second == 0) _perClient.erase(it);
}

void HttpServer::accept() {
  auto& loop = _loops[_nextLoop++ % _loops.size()]->context;
  _acceptor.async_accept(loop, [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !_acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors and the like: wait, longer each time it fails again, while the
      // connections being served finish and free theirs; the client waits in the backlog.
      _backoff = std::min(std::chrono::milliseconds(1000),
                          std::max(std::chrono::milliseconds(10), _backoff * 2));
      _retry.expires_after(_backoff);
      _retry.async_wait([this](boost::system::error_code waited) {
        if (!waited) accept();
      });
      return;
    }
    _backoff = std::chrono::milliseconds(0);
    boost::system::error_code peerError;
    const std::string peer = socket.remote_endpoint(peerError).address().to_string();
    // The proxies in front carry every client; their connections are bounded by the total only.
    const std::string client =
        peerError || _limits.trustedProxies.count(peer) ? std::string() : ClientAddress::key(peer);
    // Near the end of the descriptors a connection is told to come back rather than served:
    // what is left is for the files and the libraries of the connections being served.
    if (_connections.load() + 1 > _descriptorBudget) {
      static const char kBusy[] =
          "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 0\r\n"
          "Connection: close\r\n\r\n";
      boost::system::error_code ignored;
      socket.non_blocking(true, ignored);
      socket.send(asio::buffer(kBusy, sizeof kBusy - 1), 0, ignored);
      socket.shutdown(tcp::socket::shutdown_both, ignored);
      socket.close(ignored);
      return accept();
    }
    // Past a bound a connection is closed at once rather than left in the backlog.
    bool admitted = _connections.fetch_add(1) < _limits.maxConnections;
    if (admitted && !client.empty()) admitted = admit(client);
    if (!admitted) {
      _connections.fetch_sub(1);
      boost::system::error_code ignored;
      socket.close(ignored);
    } else {
      auto session = std::make_shared<HttpSession>(std::move(socket), *this, peer, client);
      {
        std::lock_guard<std::mutex> lock(_clientsMutex);
        _sessions.emplace(session.get(), session);
      }
      session->start();
    }
    accept();
  });
}

}  // namespace server
