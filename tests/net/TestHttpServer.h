#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers from a script.
class TestHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Reply {
    std::string raw;         // status line, headers and body as sent
    bool stall = false;      // send nothing; hold the connection until the client leaves
    size_t streamBytes = 0;  // then this many more body bytes, until the client stops reading
  };
  using Script = std::function<Reply(const Request&)>;

  explicit TestHttpServer(Script script);
  ~TestHttpServer();

  int port() const { return _port; }
  std::string url(const std::string& path) const;
  std::vector<Request> requests();
  // Connections finished (answered, stalled out or dropped by the client).
  bool waitForClosed(size_t count, double seconds);
  // Bytes sent on the last connection.
  size_t lastSent();

  // A complete reply with Content-Length, closing the connection.
  static Reply reply(int status, const std::string& body, const std::string& headers = "");
  // A reply whose end is the end of the connection.
  static Reply unsized(int status, const std::string& body);
  static Reply redirect(const std::string& location);

 private:
  void run();
  void serve(int fd);
  bool readRequest(int fd, Request& request);
  bool waitReadable(int fd);

  Script _script;
  int _listen = -1;
  int _wake[2] = {-1, -1};
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<Request> _requests;
  size_t _closed = 0;
  size_t _lastSent = 0;
};
