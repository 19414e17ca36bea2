#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/HttpResponse.h"
#include "server/ServerLimits.h"

namespace server {

class RequestHandler;

// One client connection: reads requests one after another within the limits, hands each to
// the handler and writes its reply. Lives as long as an operation of it is pending.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, const RequestHandler& handler,
              const ServerLimits& limits, std::atomic<size_t>& connections, bool accessLog);
  ~HttpSession();

  void start();

 private:
  void readHeader();
  void onHeader(boost::beast::error_code ec);
  void readBody();
  void onRequest(boost::beast::error_code ec);
  void refuse(int status);
  void respond(HttpResponse response);
  template <class Message>
  void write(std::shared_ptr<Message> message, bool close);
  void onWrite(bool close, boost::beast::error_code ec);
  void closeConnection();

  boost::beast::tcp_stream _stream;
  boost::beast::flat_buffer _buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
  const RequestHandler& _handler;
  const ServerLimits& _limits;
  std::atomic<size_t>& _connections;
  std::string _peer;
  const bool _accessLog;
  std::string _logLine;            // method and path of the request being answered
  std::shared_ptr<void> _pending;  // the message being written
  bool _head = false;
  bool _keepAlive = false;
  unsigned _version = 11;
};

}  // namespace server
