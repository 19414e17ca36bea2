/*
 * Serves one client connection, one request after another, on the event loop it was given. A
 * request passes from readHeader() through onHeader(), readBody() and onRequest() to the handler,
 * whose reply comes back through respond(), write() and onWrite(), which then reads the next
 * request or closes. Requests that break a limit or do not parse skip the handler and go through
 * refuse(). Each pending operation holds a shared pointer to the session, so it lives until the
 * last callback is gone. Its state is touched on its own loop only, and calls from other threads
 * are posted there.
 */
#include "server/HttpSession.h"

#include <sys/socket.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/http.hpp>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "server/AccessLog.h"
#include "server/ClientAddress.h"
#include "server/HttpServer.h"
#include "server/RequestHandler.h"
#include "server/ServerMetrics.h"

namespace beast = boost::beast;
namespace http = beast::http;

namespace server {

namespace {

std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part below a second: 1234567 ms since the epoch gives 567.
  int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch())
                       .count() %
                   1000);
  std::tm parts{};
  // The reentrant form is needed because sessions on several loops may log at the same time.
  gmtime_r(&seconds, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  return text;
}

// Only "chunked", alone, is a coding this server reads; a body framed by anything else cannot
// be told apart from the next request (RFC 9112 section 6.1).
bool framingIsSound(const http::request<http::string_body>& request) {
  // Without this field the body is framed by Content-Length or absent, which the parser handles
  // itself.
  if (request.count(http::field::transfer_encoding) == 0) return true;
  if (request.count(http::field::transfer_encoding) > 1) return false;
  // Chunked coding does not exist before HTTP/1.1, and a length beside it would give the body two
  // possible ends.
  if (request.version() < 11 || request.count(http::field::content_length) > 0) return false;
  auto field = request[http::field::transfer_encoding];
  std::string_view coding(field.data(), field.size());
  while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) coding.remove_prefix(1);
  while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) coding.remove_suffix(1);
  return beast::iequals(beast::string_view(coding.data(), coding.size()), "chunked");
}

// Tells a shortage that may pass from a file that cannot be opened; respond() answers 503 for the
// first and 404 for the second.
bool outOfDescriptors(const beast::error_code& ec) {
  return ec == boost::system::errc::too_many_files_open ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == boost::system::errc::not_enough_memory;
}

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, HttpServer& server,
                         std::string peer, std::string client)
    : _stream(std::move(socket)),
      // Room for one whole request: a pipelining client cannot make the buffer grow past it.
      _buffer(server._limits.headerBytes + server._limits.bodyBytes + 1024),
      _server(server),
      _peer(std::move(peer)),
      _client(std::move(client)) {}

// Gives back what HttpServer::accept() took: the entry among the sessions, the client's share and
// the total count. `_client` is empty for a connection that holds no share, such as a trusted
// proxy's.
HttpSession::~HttpSession() {
  _server.release(_client, this);
  _server._connections.fetch_sub(1);
}

// Called on the acceptor's thread, so the first read is moved to the connection's own loop. The
// session must already be owned by a shared_ptr.
void HttpSession::start() {
  boost::asio::dispatch(_stream.get_executor(),
                        beast::bind_front_handler(&HttpSession::readHeader, shared_from_this()));
}

void HttpSession::drain() {
  boost::asio::post(_stream.get_executor(), [self = shared_from_this()] {
    // A request begun is read to its end and answered, and so is the first one of a connection
    // just made; a connection idle between requests goes now.
    if (self->_state == State::Reading && self->_buffer.size() == 0 && self->_served > 0)
      self->closeConnection();
  });
}

void HttpSession::readHeader() {
  _state = State::Reading;
  // A drain flag set before this line is seen here; one set later is followed by drain()'s posted
  // check, which finds the state Reading. An idle connection is thus caught either way.
  if (_server._draining && _buffer.size() == 0 && _served > 0) return closeConnection();
  // A parser serves a single message, so each request gets a new one, while `_buffer` stays and
  // may already hold the start of the next request.
  _parser.emplace();
  _parser->header_limit(std::uint32_t(_server._limits.headerBytes));
  _parser->body_limit(_server._limits.bodyBytes);
  // This one deadline covers the idle wait, the header and the body, as readBody() does not renew
  // it.
  _stream.expires_after(_server._limits.requestTimeout);
  http::async_read_header(
      _stream, _buffer, *_parser,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
}

void HttpSession::onHeader(beast::error_code ec) {
  // onRequest() maps the errors of both reads; a declared Content-Length past the body limit can
  // already fail here.
  if (ec) return onRequest(ec);
  auto& request = _parser->get();
  if (!framingIsSound(request)) return refuse(400);
  // A client that waits for leave to send its body (curl does for bodies past 1 KiB) gets it
  // here rather than after a pause of its own.
  if (beast::iequals(request[http::field::expect], "100-continue") && !_parser->is_done()) {
    auto reply = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                    request.version());
    // The write only refers to the reply, so `_pending` keeps it alive until the callback.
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

// Requests without a body come through here too: their parser is already done, so the read
// completes without more data.
void HttpSession::readBody() {
  http::async_read(
      _stream, _buffer, *_parser,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onRequest(ec); });
}

void HttpSession::onRequest(beast::error_code ec) {
  // The limit and end-of-stream errors share a category with the parse errors, so they must be
  // tested before the general case turns them into a 400.
  if (ec == http::error::header_limit) return refuse(431);
  if (ec == http::error::body_limit) return refuse(413);
  // Ended, timed out or left half-sent: nobody waits for an answer.
  if (ec == http::error::end_of_stream || ec == http::error::partial_message)
    return closeConnection();
  // Anything else the parser says is a request that does not parse.
  if (ec && ec.category() == http::make_error_code(http::error::bad_target).category())
    return refuse(400);
  // What remains comes from the socket or the deadline, and an answer would hardly arrive.
  if (ec) return closeConnection();

  // The clock starts once the whole request is in, so the logged duration covers the handler and
  // the sending but not a slow upload.
  _started = std::chrono::steady_clock::now();
  auto message = _parser->release();
  _parser.reset();
  HttpRequest request;
  request.method = std::string(message.method_string());
  request.target = std::string(message.target());
  for (const auto& field : message) {
    std::string name(field.name_string());
    for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // When a header is repeated, the last value replaces the earlier ones.
    request.headers[name] = std::string(field.value());
  }
  request.body = std::move(message.body());
  request.peerAddress = _peer;
  // Each request gets a flag of its own, shared with the handler, so one still held from an
  // earlier request cannot mark this one.
  _abandoned = std::make_shared<std::atomic<bool>>(false);
  request.abandoned = _abandoned;
  _head = message.method() == http::verb::head;
  _keepAlive = message.keep_alive();
  _version = message.version();
  if (_server._log) {
    auto realIp = request.headers.find("x-real-ip");
    _logClient = ClientAddress::of(_peer, realIp == request.headers.end() ? "" : realIp->second,
                                   _server._limits.trustedProxies);
    // Never the query: it holds the reader's address.
    _logLine = request.method + " " + request.target.substr(0, request.target.find('?'));
  }

  // The handler may answer from a mail thread; the reply comes back to this connection's
  // strand. No deadline while it works: it always answers, bounded by the delivery deadline.
  _state = State::Working;
  _stream.expires_never();
  const bool mayTakeLong = message.method() == http::verb::post;
  // The handler is loaded once per request, so replaceHandler() affects only later ones. Posting
  // the reply, even from this same thread, keeps respond() from running inside handle().
  _server._handler.load()->handle(
      request, [self = shared_from_this()](HttpResponse response) {
        boost::asio::post(self->_stream.get_executor(),
                          [self, response = std::move(response)]() mutable {
                            self->respond(std::move(response));
                          });
      });
  if (mayTakeLong && _state == State::Working) watchClient();
}

// Waits until the socket is readable and peeks at one byte. The byte stays in the socket, so a
// pipelined request is still whole for the next read.
void HttpSession::watchClient() {
  _watching = true;
  _stream.socket().async_wait(
      boost::asio::ip::tcp::socket::wait_read,
      [self = shared_from_this()](beast::error_code ec) {
        // respond() may have run while this completion was already queued, in which case
        // cancelling came too late and these checks stop it.
        if (ec || !self->_watching || self->_state != State::Working) return;
        char byte;
        ssize_t n = ::recv(self->_stream.socket().native_handle(), &byte, 1,
                           MSG_PEEK | MSG_DONTWAIT);
        // Zero means that the client ended its side, and an error other than "nothing yet" means a
        // broken connection. The flag only informs the handler; the session still waits for its
        // reply.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          self->_abandoned->store(true);
          return;
        }
        // The client sends more (a pipelined request): it still waits.
        if (n < 0) self->watchClient();
      });
}

// Answers a request that never reaches the handler, then closes, since it is unclear where a next
// request would begin. The fields that onRequest() normally sets are reset here, or the log would
// repeat the previous request's line.
void HttpSession::refuse(int status) {
  _started = std::chrono::steady_clock::now();
  _logLine.clear();
  _logClient = _peer;
  _head = false;
  _keepAlive = false;
  // The parser may have stopped before or within the version, so anything but 1.0 or 1.1 is
  // answered as 1.1.
  _version = _parser ? _parser->get().version() : 11;
  if (_version != 10 && _version != 11) _version = 11;
  HttpResponse response = HttpResponse::text(status, status == 431   ? "request header too large\n"
                                                     : status == 413 ? "request body too large\n"
                                                                     : "bad request\n");
  response.close = true;
  respond(std::move(response));
}

void HttpSession::respond(HttpResponse response) {
  // The wait for the client must be gone before the connection goes on to its next request.
  if (_watching) {
    _watching = false;
    beast::error_code ignored;
    _stream.socket().cancel(ignored);
  }
  std::optional<http::file_body::value_type> file;
  if (!response.filePath.empty()) {
    beast::error_code ec;
    file.emplace();
    // The file is opened before any header is built, while a failure can still change the status.
    file->open(response.filePath.c_str(), beast::file_mode::scan, ec);
    if (ec) {
      file.reset();
      // The file is there (the handler found it): without a descriptor to read it, it is a
      // passing shortage, never a missing file.
      Route route = response.route;
      if (outOfDescriptors(ec)) {
        response = HttpResponse::text(503, "busy, try again\n");
        response.headers.emplace_back("Retry-After", "1");
      } else {
        response = HttpResponse::text(404, "not found\n");
      }
      // The replacement reply keeps the original route, so the metrics count the failure where it
      // belongs.
      response.route = route;
    }
  }
  _route = response.route;
  _status = response.status;
  const bool close = response.close || !_keepAlive || _server._draining;
  auto fill = [&](auto& message) {
    message.set(http::field::server, "soltarin-server");
    message.set(http::field::content_type, response.contentType);
    message.set("X-Content-Type-Options", "nosniff");
    // set() replaces a field, so the handler's headers can override the defaults above.
    for (const auto& [name, value] : response.headers) message.set(name, value);
    message.keep_alive(!close);
  };
  const auto status = http::int_to_status(unsigned(response.status));
  const uint64_t size = file ? file->size() : response.body.size();

  // A HEAD reply states the length a GET would have, without the body: a 1200-byte page gives
  // Content-Length 1200 and no content.
  if (_head) {
    auto message = std::make_shared<http::response<http::empty_body>>(status, _version);
    fill(*message);
    message->content_length(size);
    return write(message, close);
  }
  if (file) {
    // The first tuple builds the body from the open file, the second the header. The file is moved
    // away here, which is why its size was taken earlier.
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
  // Derives Content-Length from the body, so it must follow the assignment.
  message->prepare_payload();
  write(message, close);
}

template <class Message>
void HttpSession::write(std::shared_ptr<Message> message, bool close) {
  _state = State::Writing;
  // Holds the message, and with it any open file, until onWrite(); async_write keeps only a
  // reference.
  _pending = message;
  // Replaces the unlimited wait set for the handler with a deadline on the whole sending.
  _stream.expires_after(_server._limits.writeTimeout);
  http::async_write(_stream, *message,
                    [self = shared_from_this(), close](beast::error_code ec, size_t bytes) {
                      self->onWrite(close, ec, bytes);
                    });
}

// Failed writes are counted and logged as well, marked "unfinished" in the log. `bytes` is what
// went out, headers included.
void HttpSession::onWrite(bool close, beast::error_code ec, size_t bytes) {
  _pending.reset();
  ++_served;
  const auto took = std::chrono::steady_clock::now() - _started;
  if (_server._metrics) _server._metrics->request(_route, _status, took);
  if (AccessLog* log = _server._log.load()) {
    char tail[64];
    std::snprintf(tail, sizeof tail, " %d %zu %.3fms%s", _status, bytes,
                  std::chrono::duration<double, std::milli>(took).count(),
                  ec ? " unfinished" : "");
    log->write(utcNow() + " " + (_logClient.empty() ? "-" : _logClient) + " " +
               (_logLine.empty() ? "-" : _logLine) + tail);
  }
  if (ec || close || _server._draining) return closeConnection();
  // A pipelined request already in `_buffer` is parsed from there before the socket is read.
  readHeader();
}

void HttpSession::closeConnection() {
  // Leaving Working makes a late watchClient() callback return without touching the closed socket.
  _state = State::Reading;
  beast::error_code ec;
  _stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
  // Closing cancels whatever is still pending; those callbacks end with an error and let go of the
  // session.
  _stream.close();
}

}  // namespace server
