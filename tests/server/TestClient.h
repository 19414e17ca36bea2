#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

// A blocking HTTP/1.1 client for 127.0.0.1, every wait bounded.
class TestClient {
 public:
  struct Reply {
    int status = 0;                              // 0: no reply (closed or timed out)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  explicit TestClient(int port, std::chrono::milliseconds limit = std::chrono::seconds(20));
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool connected() const { return _fd >= 0; }
  bool send(const std::string& bytes);
  // One reply; a HEAD reply has no body whatever its Content-Length says.
  Reply read(bool head = false);
  // True once the bytes received (and not yet read) hold `text`.
  bool waitFor(const std::string& text);
  // True when the server closes the connection before `limit` (bytes it sends first are kept in
  // `received`).
  bool waitClosed(std::chrono::milliseconds limit, std::string* received = nullptr);

  // A request on a connection of its own.
  static Reply request(int port, const std::string& method, const std::string& target,
                       const std::string& body = "", const std::string& extraHeaders = "");

 private:
  bool fill(std::chrono::steady_clock::time_point deadline);

  int _fd = -1;
  std::chrono::milliseconds _limit;
  std::string _buffer;
};
