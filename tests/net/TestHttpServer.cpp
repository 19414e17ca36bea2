/*
 * Answers HTTP requests on the loopback address from a background thread, one connection at a
 * time, with replies chosen by the test's script. The thread accepts a connection, records its
 * request, calls the script, sends the bytes and counts the connection as closed, while the test
 * reads the results under _mutex. Waits for data also watch a pipe, so one byte from the
 * destructor ends them. The script runs on the server thread, not on the test's.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

TestHttpServer::TestHttpServer(Script script) : _script(std::move(script)) {
  _listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the kernel pick a free port, which getsockname reads back below, so servers can
  // run side by side.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(_listen, 16) != 0 ||
      getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      pipe2(_wake, O_CLOEXEC) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  _port = ntohs(addr.sin_port);
  // Started last, because run() uses the listening socket and the pipe at once.
  _thread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer() {
  // The byte is not read back, so the pipe stays readable and later waits return false too. The
  // join comes before the closes because the thread still uses these descriptors.
  char c = 1;
  (void)!write(_wake[1], &c, 1);
  _thread.join();
  close(_listen);
  close(_wake[0]);
  close(_wake[1]);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests;
}

// Counts from the server's start, not from the call: after one finished connection, waiting for
// the next takes a count of 2. Returns false on timeout.
bool TestHttpServer::waitForClosed(size_t count, double seconds) {
  std::unique_lock<std::mutex> lock(_mutex);
  return _changed.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return _closed >= count; });
}

size_t TestHttpServer::lastSent() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lastSent;
}

TestHttpServer::Reply TestHttpServer::reply(int status, const std::string& body,
                                            const std::string& headers) {
  // reply(200, "hi") gives a Content-Length of 2. Extra headers must bring their own line ends, as
  // redirect() does.
  return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body};
}

TestHttpServer::Reply TestHttpServer::unsized(int status, const std::string& body) {
  return {"HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n\r\n" + body};
}

TestHttpServer::Reply TestHttpServer::redirect(const std::string& location) {
  return reply(302, "", "Location: " + location + "\r\n");
}

// Waits for data or the peer's close on `fd`; false when the server is stopping.
bool TestHttpServer::waitReadable(int fd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {_wake[0], POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
  }
  // A hangup on fd also gives true, and the recv that follows reports it. When both are ready,
  // stopping wins.
  return !(fds[1].revents & POLLIN);
}

void TestHttpServer::run() {
  for (;;) {
    if (!waitReadable(_listen)) return;
    int fd = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    serve(fd);
    close(fd);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      ++_closed;
    }
    _changed.notify_all();
  }
}

bool TestHttpServer::readRequest(int fd, Request& request) {
  std::string data;
  size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    char buf[4096];
    if (!waitReadable(fd)) return false;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
  }
  std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  std::string first = head.substr(0, lineEnd);
  size_t sp1 = first.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4.
  size_t sp2 = first.find(' ', sp1 + 1);
  request.method = first.substr(0, sp1);
  request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      size_t v = line.find_first_not_of(' ', colon + 1);
      request.headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
    pos = end + 2;
  }
  size_t length = 0;
  if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
    length = std::stoul(it->second);
  }
  // The last read may have run past the blank line, so the body starts with what has already
  // arrived.
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < length) {
    char buf[4096];
    if (!waitReadable(fd)) return false;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    request.body.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void TestHttpServer::serve(int fd) {
  Request request;
  if (!readRequest(fd, request)) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(request);
    _lastSent = 0;
  }
  Reply reply = _script(request);
  if (reply.stall) {
    // Returns when the client gives up and closes, or the server stops.
    char buf[256];
    while (waitReadable(fd) && recv(fd, buf, sizeof buf, 0) > 0) {
    }
    return;
  }
  auto sendAll = [&](const char* p, size_t n) {
    while (n > 0) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the test process.
      ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
      if (w <= 0) return false;
      p += w;
      n -= static_cast<size_t>(w);
      // Added piece by piece, so the count holds even if the client leaves midway. It includes the
      // status line and headers.
      std::lock_guard<std::mutex> lock(_mutex);
      _lastSent += static_cast<size_t>(w);
    }
    return true;
  };
  if (!sendAll(reply.raw.data(), reply.raw.size())) return;
  std::string chunk(64 * 1024, 'x');
  for (size_t left = reply.streamBytes; left > 0;) {
    size_t n = std::min(left, chunk.size());
    if (!sendAll(chunk.data(), n)) return;
    left -= n;
  }
  // Ends the sending side alone: the client sees the end of an unsized body while its own side can
  // still be read.
  shutdown(fd, SHUT_WR);
  // Let the client read to the end before the close; a close with unread data resets.
  char buf[256];
  while (waitReadable(fd) && recv(fd, buf, sizeof buf, 0) > 0) {
  }
}
