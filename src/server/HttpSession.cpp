/*
 * Serves a client connection as a chain of asynchronous steps: read a header, read the body, pass
 * the request to the handler, write the reply, then read the next header or close. The completion
 * handlers hold a shared pointer to the session, which keeps it alive between steps. One step is
 * outstanding at a time, so the parser, the log line and the reply flags belong to the request at
 * hand and need no lock. Errors from both reads meet in onRequest, which chooses between an error
 * reply and a silent close.
 */
#include "server/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>

#include "server/RequestHandler.h"

namespace beast = boost::beast;
namespace http = beast::http;

namespace server {

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, const RequestHandler& handler,
                         const ServerLimits& limits, std::atomic<size_t>& connections,
                         bool accessLog)
    : _stream(std::move(socket)),
      // Room for one whole request: a pipelining client cannot make the buffer grow past it.
      _buffer(limits.headerBytes + limits.bodyBytes + 1024),
      _handler(handler),
      _limits(limits),
      _connections(connections),
      _accessLog(accessLog) {
  // The peer may be gone already. With an error code the call does not throw, and _peer then stays
  // empty.
  beast::error_code ec;
  auto endpoint = _stream.socket().remote_endpoint(ec);
  if (!ec) _peer = endpoint.address().to_string();
}

// The constructor does not raise the count, so whoever creates a session has to count it, or this
// subtraction wraps the unsigned counter.
HttpSession::~HttpSession() {
  _connections.fetch_sub(1);
}

// shared_from_this needs a shared_ptr that already owns the session, so this work cannot move into
// the constructor.
void HttpSession::start() {
  boost::asio::dispatch(_stream.get_executor(),
                        beast::bind_front_handler(&HttpSession::readHeader, shared_from_this()));
}

void HttpSession::readHeader() {
  // A Beast parser takes a single message, so each request gets a fresh one. The buffer stays, as
  // it may already hold the start of the next request.
  _parser.emplace();
  _parser->header_limit(std::uint32_t(_limits.headerBytes));
  _parser->body_limit(_limits.bodyBytes);
  // Set once for the header, the 100-continue exchange and the body together; nothing moves this
  // deadline until onRequest.
  _stream.expires_after(_limits.requestTimeout);
  http::async_read_header(
      _stream, _buffer, *_parser,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
}

void HttpSession::onHeader(beast::error_code ec) {
  if (ec) return onRequest(ec);
  auto& request = _parser->get();
  // A client that waits for leave to send its body (curl does for bodies past 1 KiB) gets it
  // here rather than after a pause of its own.
  if (beast::iequals(request[http::field::expect], "100-continue") && !_parser->is_done()) {
    auto reply = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                    request.version());
    // async_write keeps a reference to the message, so _pending owns it until the write completes.
    // The body read starts from that completion, not beside it.
    _pending = reply;
    http::async_write(_stream, *reply, [self = shared_from_this()](beast::error_code ec, size_t) {
      self->_pending.reset();
      if (ec) return self->closeConnection();
      self->readBody();
    });
    return;
  }
  readBody();
}

void HttpSession::readBody() {
  http::async_read(
      _stream, _buffer, *_parser,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onRequest(ec); });
}

void HttpSession::onRequest(beast::error_code ec) {
  // The four errors tested first share the category of the general test below. Tested later, they
  // would all end as a 400.
  if (ec == http::error::header_limit) return refuse(431);
  if (ec == http::error::body_limit) return refuse(413);
  // Ended, timed out or left half-sent: nobody waits for an answer.
  if (ec == http::error::end_of_stream || ec == http::error::partial_message)
    return closeConnection();
  // Anything else the parser says is a request that does not parse.
  if (ec && ec.category() == http::make_error_code(http::error::bad_target).category())
    return refuse(400);
  if (ec) return closeConnection();

  auto message = _parser->release();
  _parser.reset();
  HttpRequest request;
  request.method = std::string(message.method_string());
  request.target = std::string(message.target());
  for (const auto& field : message) {
    std::string name(field.name_string());
    // Lower-cased so that a look-up does not depend on the client's spelling: "Accept-Language"
    // becomes "accept-language". A field sent twice keeps its last value.
    for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    request.headers[name] = std::string(field.value());
  }
  request.body = std::move(message.body());
  request.peerAddress = _peer;
  // Kept in members because `message` ends with this function, while respond runs later.
  _head = message.method() == http::verb::head;
  _keepAlive = message.keep_alive();
  _version = message.version();
  if (_accessLog)
    _logLine = request.method + " " + request.target.substr(0, request.target.find('?'));

  // The handler may answer from a mail thread; the reply comes back to this connection's
  // strand. No deadline while it works: it always answers, bounded by the relay's timeout.
  _stream.expires_never();
  // While the handler works no read or write is pending, so the callback's `self` is what keeps
  // the session alive. post also keeps respond from running inside handle when the answer comes at
  // once.
  _handler.handle(request, [self = shared_from_this()](HttpResponse response) {
    boost::asio::post(
        self->_stream.get_executor(),
        [self, response = std::move(response)]() mutable { self->respond(std::move(response)); });
  });
}

void HttpSession::refuse(int status) {
  // On a kept connection these still describe the previous request: its line would be logged for
  // this one, and an earlier HEAD would suppress the error text.
  _logLine.clear();
  _head = false;
  _keepAlive = false;
  _version = _parser ? _parser->get().version() : 11;
  if (_version != 10 && _version != 11) _version = 11;
  HttpResponse response = HttpResponse::text(status, status == 431   ? "request header too large\n"
                                                     : status == 413 ? "request body too large\n"
                                                                     : "bad request\n");
  response.close = true;
  respond(std::move(response));
}

void HttpSession::respond(HttpResponse response) {
  std::optional<http::file_body::value_type> file;
  // Opened before anything is logged or built, so a file that cannot be opened still becomes a
  // 404. That reply replaces the handler's whole response, headers included.
  if (!response.filePath.empty()) {
    beast::error_code ec;
    file.emplace();
    file->open(response.filePath.c_str(), beast::file_mode::scan, ec);
    if (ec) {
      file.reset();
      response = HttpResponse::text(404, "not found\n");
    }
  }
  if (_accessLog) {
    // Never the query: it holds the reader's address.
    std::printf("%s %d\n", _logLine.empty() ? "-" : _logLine.c_str(), response.status);
    std::fflush(stdout);
  }
  const bool close = response.close || !_keepAlive;
  // set replaces a field of the same name, so the handler's own headers win over the three
  // defaults. keep_alive comes last, to agree with `close`.
  auto fill = [&](auto& message) {
    message.set(http::field::server, "soltarin-server");
    message.set(http::field::content_type, response.contentType);
    message.set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : response.headers) message.set(name, value);
    message.keep_alive(!close);
  };
  const auto status = http::int_to_status(unsigned(response.status));
  // Taken before the file or the body is moved away below. A HEAD reply states this length without
  // sending the content.
  const uint64_t size = file ? file->size() : response.body.size();

  if (_head) {
    auto message = std::make_shared<http::response<http::empty_body>>(status, _version);
    fill(*message);
    message->content_length(size);
    return write(message, close);
  }
  if (file) {
    auto message = std::make_shared<http::response<http::file_body>>(
        std::piecewise_construct, std::make_tuple(std::move(*file)),
        std::make_tuple(status, _version));
    fill(*message);
    message->content_length(size);
    return write(message, close);
  }
  auto message = std::make_shared<http::response<http::string_body>>(status, _version);
  fill(*message);
  message->body() = std::move(response.body);
  message->prepare_payload();
  write(message, close);
}

template <class Message>
void HttpSession::write(std::shared_ptr<Message> message, bool close) {
  // Holds the message, whatever its body type, until onWrite; a file body keeps its open file in
  // it.
  _pending = message;
  _stream.expires_after(_limits.writeTimeout);
  http::async_write(_stream, *message,
                    [self = shared_from_this(), close](beast::error_code ec, size_t) {
                      self->onWrite(close, ec);
                    });
}

// The next header is read only after the reply is out, so pipelined requests are answered in
// order.
void HttpSession::onWrite(bool close, beast::error_code ec) {
  _pending.reset();
  if (ec || close) return closeConnection();
  readHeader();
}

// Starts no further operation, so the session is destroyed once the last handler holding it is
// gone.
void HttpSession::closeConnection() {
  beast::error_code ec;
  _stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
  _stream.close();
}

}  // namespace server
