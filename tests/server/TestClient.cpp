/*
 * Speaks HTTP over a plain socket so that tests control the exact bytes sent and see when the
 * server closes. Received bytes collect in `_buffer`: fill() appends, read() removes one reply and
 * leaves the rest for the next, and waitFor() only looks.
 */
#include "TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

// A failed connection leaves `_fd` at -1, which connected() reports and send() and fill() answer
// with false.
TestClient::TestClient(int port, std::chrono::milliseconds limit) : _limit(limit) {
  _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (_fd >= 0 && connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(_fd);
    _fd = -1;
  }
}

TestClient::~TestClient() {
  if (_fd >= 0) close(_fd);
}

bool TestClient::send(const std::string& bytes) {
  size_t sent = 0;
  while (_fd >= 0 && sent < bytes.size()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to a
    // closed connection into an error; otherwise SIGPIPE would end the test program.
    ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return _fd >= 0;
}

// Does one receive at most. False means that the deadline passed, the server closed or an error
// occurred, so callers loop until they have what they need.
bool TestClient::fill(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (_fd < 0 || left.count() <= 0) return false;
  pollfd p{_fd, POLLIN, 0};
  if (poll(&p, 1, int(left.count())) <= 0) return false;
  char chunk[16384];
  ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  _buffer.append(chunk, size_t(n));
  return true;
}

TestClient::Reply TestClient::read(bool head) {
  Reply reply;
  auto deadline = std::chrono::steady_clock::now() + _limit;
  size_t end;
  while ((end = _buffer.find("\r\n\r\n")) == std::string::npos)
    if (!fill(deadline)) return reply;
  std::string header = _buffer.substr(0, end);
  // Bytes after the blank line belong to the body or to the next reply and stay in the buffer.
  _buffer.erase(0, end + 4);
  size_t lineEnd = header.find("\r\n");
  std::string statusLine = header.substr(0, lineEnd);
  // "HTTP/1.1 200" has 12 characters and its status starts at index 9.
  if (statusLine.size() < 12) return reply;
  int status = std::atoi(statusLine.c_str() + 9);
  size_t at = lineEnd == std::string::npos ? header.size() : lineEnd + 2;
  while (at < header.size()) {
    size_t next = header.find("\r\n", at);
    if (next == std::string::npos) next = header.size();
    std::string line = header.substr(at, next - at);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      // Header names are case-insensitive, so lower case gives lookups one spelling.
      for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      size_t v = line.find_first_not_of(' ', colon + 1);
      reply.headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
    at = next + 2;
  }
  // 100 is an interim reply; the final one follows on the same connection.
  if (status == 100) return read(head);
  // Stays 0 without a Content-Length or for HEAD, so the body is then empty.
  size_t length = 0;
  if (auto it = reply.headers.find("content-length"); it != reply.headers.end() && !head)
    length = std::stoul(it->second);
  while (_buffer.size() < length)
    if (!fill(deadline)) return reply;
  reply.body = _buffer.substr(0, length);
  _buffer.erase(0, length);
  // Set last, so a reply cut off inside its body still has status 0.
  reply.status = status;
  return reply;
}

bool TestClient::waitFor(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + _limit;
  while (_buffer.find(text) == std::string::npos)
    if (!fill(deadline)) return false;
  return true;
}

bool TestClient::waitClosed(std::chrono::milliseconds limit, std::string* received) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{_fd, POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) return false;
    char chunk[4096];
    ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
      // Hands over the whole buffer, including bytes that earlier calls received but nobody read.
      if (received) *received = _buffer;
      return true;
    }
    _buffer.append(chunk, size_t(n));
  }
}

TestClient::Reply TestClient::request(int port, const std::string& method,
                                      const std::string& target, const std::string& body,
                                      const std::string& extraHeaders) {
  // `extraHeaders` goes in as it is, so each header must end with its own line break. A POST
  // states its length even when the body is empty.
  TestClient client(port);
  std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
  if (method == "POST" || !body.empty())
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n" + body;
  if (!client.send(text)) return {};
  return client.read(method == "HEAD");
}
