/*
 * Sends each request to a page, a picture, a site file or the e-mail script, according to its path
 * and method. The first three are answered before handle returns. An e-mail request is parsed,
 * composed, checked against the limiter, rendered and queued, and its reply then waits for the
 * delivery result. The deck, catalogue, queue and limiter are shared by reference and must outlive
 * the handler.
 */
#include "server/RequestHandler.h"

#include <boost/asio/ip/address.hpp>

#include <ctime>
#include <random>

#include "server/MailMessage.h"
#include "server/MailQueue.h"
#include "server/QueryString.h"
#include "server/RateLimiter.h"
#include "server/ReadingEmail.h"
#include "server/ReadingLink.h"
#include "server/ReadingPage.h"
#include "server/ReadingRequest.h"

namespace server {

namespace {

const std::string kEmailScript = "/apps/soltarin/sendreading.php";
// PATH is relative to the base address and has no leading slash, while a request's path begins
// with one.
const std::string kReadingPage = std::string("/") + ReadingLink::PATH;
const std::string kPictures = "/pictures/";

bool isRead(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

// HTTP requires a 405 response to list the permitted methods in Allow.
HttpResponse notAllowed(const char* allow) {
  HttpResponse r = HttpResponse::text(405, "method not allowed\n");
  r.headers.emplace_back("Allow", allow);
  return r;
}

// The body is a list of query items: result is "1" for a delivered e-mail and "0" otherwise, with
// the reason beside it. It must not be cached, as it tells the outcome of one request.
HttpResponse scriptReply(int status, const std::string& result, const std::string& reason = "") {
  QueryString::Items items{{"result", result}};
  if (!reason.empty()) items.emplace_back("reason", reason);
  HttpResponse r = HttpResponse::text(status, QueryString::encode(items));
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// Each thread has its own generator, because a shared one would need a lock when requests run in
// parallel. Two 64-bit draws give 32 hex digits, which fit the buffer with the terminator.
std::string uniqueId() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

}  // namespace

// `setup` is moved from first, so _site and _files read the member _setup instead. Members are
// initialised in the order of their declaration: _setup has to stay declared before both.
RequestHandler::RequestHandler(Setup setup, const DeckTexts& deck,
                               const ReadingCatalogue& catalogue, MailQueue& mail,
                               RateLimiter& limiter)
    : _setup(std::move(setup)),
      _deck(deck),
      _catalogue(catalogue),
      _mail(mail),
      _limiter(limiter),
      _site(_setup.baseUrl),
      _files(_setup.siteRoot) {}

// The header counts only when the direct peer is a listed proxy; otherwise a client could choose
// the address it is counted under. Parsing and printing the address gives one spelling, so
// "2001:DB8::1" and "2001:db8::1" count as one client. A missing or malformed header falls back to
// the peer's address.
std::string RequestHandler::clientOf(const HttpRequest& request) const {
  if (_setup.trustedProxies.count(request.peerAddress)) {
    auto header = request.headers.find("x-real-ip");
    if (header != request.headers.end()) {
      boost::system::error_code ec;
      auto address = boost::asio::ip::make_address(header->second, ec);
      if (!ec) return address.to_string();
    }
  }
  return request.peerAddress;
}

void RequestHandler::handle(const HttpRequest& request, Reply reply) const {
  if (request.target.empty() || request.target.front() != '/') {
    reply(HttpResponse::text(400, "bad request\n"));
    return;
  }
  // Without a "?", mark is npos and the first substr takes the whole target.
  size_t mark = request.target.find('?');
  const std::string path = request.target.substr(0, mark);
  const std::string query = mark == std::string::npos ? "" : request.target.substr(mark + 1);

  // Tested before isRead, because this path takes POST and the others only GET and HEAD.
  if (path == kEmailScript) {
    if (request.method != "POST") return reply(notAllowed("POST"));
    serveEmailScript(request, query, std::move(reply));
    return;
  }
  if (!isRead(request)) return reply(notAllowed("GET, HEAD"));
  // Pages that pass a link on add their own query ("?fbclid=..."); the card is in the path.
  if (path.rfind(kReadingPage, 0) == 0)
    return reply(serveReadingPage(path.substr(kReadingPage.size())));
  // Paths under /pictures/ end here, so a folder of that name in the site root is not served.
  if (path.rfind(kPictures, 0) == 0) return reply(servePicture(path.substr(kPictures.size())));
  reply(serveFile(request, path));
}

HttpResponse RequestHandler::serveFile(const HttpRequest& request, const std::string& path) const {
  StaticFiles::Lookup lookup = _files.find(path);
  switch (lookup.result) {
    case StaticFiles::Lookup::Found: {
      HttpResponse r;
      r.contentType = lookup.contentType;
      // The response carries the file's path, not its bytes. The no-cache below lets a client keep
      // a copy but makes it ask again before using it.
      r.filePath = lookup.path;
      // The message files change when the maker publishes; the application asks once a run.
      r.headers.emplace_back("Cache-Control", "no-cache");
      return r;
    }
    case StaticFiles::Lookup::Redirect: {
      HttpResponse r = HttpResponse::text(301, "moved\n");
      r.headers.emplace_back("Location", lookup.location);
      return r;
    }
    case StaticFiles::Lookup::Invalid:
      return HttpResponse::text(400, "bad path\n");
    case StaticFiles::Lookup::NotFound:
      break;
  }
  return HttpResponse::text(404, "not found\n");
}

HttpResponse RequestHandler::servePicture(const std::string& name) const {
  // The name is joined to the folder only once it equals one of the deck's picture names, so other
  // files in that folder cannot be requested.
  for (int card = 1; card <= DeckTexts::NUMBER_OF_CARDS; ++card) {
    if (name != DeckTexts::pictureName(card)) continue;
    HttpResponse r;
    r.contentType = "image/jpeg";
    r.filePath = _setup.picturesFolder + "/" + name;
    r.headers.emplace_back("Cache-Control", "public, max-age=86400");
    return r;
  }
  return HttpResponse::text(404, "not found\n");
}

HttpResponse RequestHandler::serveReadingPage(const std::string& payload) const {
  std::optional<ReadingLink> link = ReadingLink::parse(payload);
  // A payload that does not parse and a card the deck does not return both leave `card` null and
  // get the same 404 page.
  const DeckCard* card = link ? _deck.card(link->card) : nullptr;
  if (!card) return HttpResponse::html(404, ReadingPage::invalidLink(_site));
  HttpResponse r = HttpResponse::html(200, ReadingPage::compose(*link, *card, _site));
  r.headers.emplace_back("Cache-Control", "public, max-age=3600");
  return r;
}

// The order matters: invalid requests and requests for the content alone are answered before the
// limiter is asked, so only real sendings reach it.
void RequestHandler::serveEmailScript(const HttpRequest& request, const std::string& query,
                                      Reply reply) const {
  std::string reason;
  std::optional<ReadingRequest> reading =
      ReadingRequest::parse(query, request.body, _catalogue, &reason);
  if (!reading) return reply(scriptReply(400, "0", reason));
  ReadingEmail mail = ReadingEmail::compose(*reading, _deck, _catalogue, _site);
  if (!reading->email) {
    HttpResponse r = HttpResponse::html(200, std::move(mail.html));
    r.headers.emplace_back("Cache-Control", "no-store");
    return reply(std::move(r));
  }
  if (!_limiter.allow(clientOf(request))) {
    HttpResponse r = scriptReply(429, "0", "limit");
    r.headers.emplace_back("Retry-After", "3600");
    return reply(std::move(r));
  }
  MailMessage message{_setup.mailFromName, _setup.mailFromAddress, *reading->email,
                      mail.subject,        mail.plainText,         mail.html};
  std::string rendered = message.render(std::time(nullptr), uniqueId());
  // Both the delivery callback and the busy branch below need the reply. Moving it into the
  // callback alone would leave nothing to answer with when the queue refuses the message.
  auto shared = std::make_shared<Reply>(std::move(reply));
  bool queued = _mail.submit(
      _setup.mailFromAddress, *reading->email, std::move(rendered), [shared](bool delivered) {
        (*shared)(delivered ? scriptReply(200, "1") : scriptReply(502, "0", "delivery"));
      });
  // Replying exactly once depends on submit not running the callback when it returns false.
  if (!queued) (*shared)(scriptReply(503, "0", "busy"));
}

}  // namespace server
