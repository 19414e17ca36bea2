#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/HttpResponse.h"

namespace server {

class HttpServer;

// One client connection: reads requests one after another within the limits, hands each to
// the handler and writes its reply. Lives as long as an operation of it is pending.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // `client` is the key its connections are counted under ("" for a proxy's).
  HttpSession(boost::asio::ip::tcp::socket&& socket, HttpServer& server, std::string peer,
              std::string client);
  ~HttpSession();

  void start();
  // From any thread: closes the connection if it waits for a request, or after its reply.
  void drain();

 private:
  enum class State { Reading, Working, Writing };

  void readHeader();
  void onHeader(boost::beast::error_code ec);
  void readBody();
  void onRequest(boost::beast::error_code ec);
  // While the reply is made: notices a client that closes its connection meanwhile.
  void watchClient();
  void refuse(int status);
  void respond(HttpResponse response);
  template <class Message>
  void write(std::shared_ptr<Message> message, bool close);
  void onWrite(bool close, boost::beast::error_code ec, size_t bytes);
  void closeConnection();

  boost::beast::tcp_stream _stream;
  boost::beast::flat_buffer _buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
  HttpServer& _server;
  const std::string _peer;
  const std::string _client;
  State _state = State::Reading;
  size_t _served = 0;  // replies written
  std::shared_ptr<std::atomic<bool>> _abandoned;  // of the request being answered
  bool _watching = false;
  // Of the request being answered, for the access log and the metrics.
  std::string _logLine;
  std::string _logClient;
  Route _route = Route::Other;
  int _status = 0;
  std::chrono::steady_clock::time_point _started;
  std::shared_ptr<void> _pending;  // the message being written
  bool _head = false;
  bool _keepAlive = false;
  unsigned _version = 11;
};

}  // namespace server
