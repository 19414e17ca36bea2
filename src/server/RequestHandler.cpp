/*
 * Routes a request by its path to a file, a picture, a shared card's page, the e-mail script or
 * the operator's views, and tags the responses of those routes for the metrics. Everything but an
 * e-mail is answered within handle(). An e-mail passes parsing, composing, the client's limit and
 * rendering before it goes to the mail queue, whose callback sends the reply later from another
 * thread. That callback refers to the handler, which must therefore outlive the e-mails it has
 * queued.
 */
#include "server/RequestHandler.h"

#include <ctime>
#include <random>

#include "server/ClientAddress.h"
#include "server/MailLimit.h"
#include "server/MailMessage.h"
#include "server/MailQueue.h"
#include "server/QueryString.h"
#include "server/ReadingEmail.h"
#include "server/ReadingLink.h"
#include "server/ReadingPage.h"
#include "server/ReadingRequest.h"
#include "server/ServerMetrics.h"

namespace server {

namespace {

// Compared whole, while the two below are prefixes whose remainder becomes the payload or the
// picture's name.
const std::string kEmailScript = "/apps/soltarin/sendreading.php";
const std::string kReadingPage = std::string("/") + ReadingLink::PATH;
const std::string kPictures = "/pictures/";

// HEAD takes the same way as GET through this handler and gets the same response object.
bool isRead(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

// HTTP requires a 405 to list the permitted methods in Allow.
HttpResponse notAllowed(const char* allow) {
  HttpResponse r = HttpResponse::text(405, "method not allowed\n");
  r.headers.emplace_back("Allow", allow);
  return r;
}

// The body is an encoded query such as "result=0&reason=cards"; `reason` is left out when empty.
// "no-store" keeps a cache from repeating an old outcome for a new attempt.
HttpResponse scriptReply(int status, const std::string& result, const std::string& reason = "") {
  QueryString::Items items{{"result", result}};
  if (!reason.empty()) items.emplace_back("reason", reason);
  HttpResponse r = HttpResponse::text(status, QueryString::encode(items));
  r.headers.emplace_back("Cache-Control", "no-store");
  r.route = Route::EmailScript;
  return r;
}

// Two 64-bit values give 32 hex digits, which fit the 40 bytes with the closing null. The
// generator is one per thread because requests run on several threads and it has no lock.
std::string uniqueId() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

}  // namespace

// `_site` and `_files` are built from `_setup`, not from the moved parameter, so `_setup` has to
// stay declared before them.
RequestHandler::RequestHandler(Setup setup, const DeckTexts& deck,
                               const ReadingCatalogue& catalogue, MailQueue& mail,
                               MailLimit& limit)
    : _setup(std::move(setup)),
      _deck(deck),
      _catalogue(catalogue),
      _mail(mail),
      _limit(limit),
      _site(_setup.baseUrl),
      _files(_setup.siteRoot) {}

// Header names are looked up in lower case. The header is passed on with the peer's address and
// the list of proxies, so that ClientAddress decides which of the two names the client.
std::string RequestHandler::clientOf(const HttpRequest& request) const {
  auto header = request.headers.find("x-real-ip");
  return ClientAddress::key(ClientAddress::of(
      request.peerAddress, header == request.headers.end() ? "" : header->second,
      _setup.trustedProxies));
}

// `reply` is called or moved on once on each path; after the move into serveEmailScript() it must
// not be touched here.
void RequestHandler::handle(const HttpRequest& request, Reply reply) const {
  if (request.target.empty() || request.target.front() != '/') {
    reply(HttpResponse::text(400, "bad request\n"));
    return;
  }
  // "/a?b=1" splits into "/a" and "b=1". Without a question mark the position is npos, so the path
  // is the whole target and the query is empty.
  size_t mark = request.target.find('?');
  const std::string path = request.target.substr(0, mark);
  const std::string query = mark == std::string::npos ? "" : request.target.substr(mark + 1);

  // Tested before the check for GET and HEAD, which would turn away the POST this path needs.
  if (path == kEmailScript) {
    if (request.method != "POST") return reply(notAllowed("POST"));
    serveEmailScript(request, query, std::move(reply));
    return;
  }
  if (!isRead(request)) return reply(notAllowed("GET, HEAD"));
  // The fixed paths come before the files, so a file of the same name in the site folder is not
  // reached.
  if (path == "/healthz") return reply(serveHealth());
  if (path == "/metrics") return reply(serveMetrics());
  // Pages that pass a link on add their own query ("?fbclid=..."); the card is in the path.
  if (path.rfind(kReadingPage, 0) == 0)
    return reply(serveReadingPage(path.substr(kReadingPage.size())));
  if (path.rfind(kPictures, 0) == 0) return reply(servePicture(path.substr(kPictures.size())));
  reply(serveFile(request, path));
}

// Answers 200 even when the limit store is down; the trouble shows in the body as "degraded". With
// the Redis limit, asking costs a round trip or a wait up to its timeout.
HttpResponse RequestHandler::serveHealth() const {
  const bool reachable = _limit.reachable();
  const auto uptime = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - _setup.started);
  char text[256];
  std::snprintf(text, sizeof text,
                "{\"status\":\"%s\",\"version\":\"%s\",\"uptimeSeconds\":%lld,"
                "\"deliveriesQueued\":%zu,\"limitStore\":\"%s\",\"limitStoreReachable\":%s}\n",
                reachable ? "ok" : "degraded", _setup.version.c_str(),
                static_cast<long long>(uptime.count()), _mail.queued(), _limit.store(),
                reachable ? "true" : "false");
  HttpResponse r = HttpResponse::text(200, text);
  r.contentType = "application/json";
  r.headers.emplace_back("Cache-Control", "no-store");
  r.route = Route::Health;
  return r;
}

HttpResponse RequestHandler::serveMetrics() const {
  HttpResponse r;
  // Without a metrics object the path answers 404 but is still tagged Metrics.
  if (!_setup.metrics) {
    r = HttpResponse::text(404, "not found\n");
  } else {
    r = HttpResponse::text(200, _setup.metrics->render(_mail.queued(), _limit.reachable()));
    // The version names the Prometheus text format, not this program.
    r.contentType = "text/plain; version=0.0.4; charset=utf-8";
    r.headers.emplace_back("Cache-Control", "no-store");
  }
  r.route = Route::Metrics;
  return r;
}

// 200 counts as sent, 502 and 504 as failed, and the rest, here 429 and 503, as refused. A new
// status in serveEmailScript() needs a place here, or it counts as refused.
void RequestHandler::countMail(int status) const {
  if (!_setup.metrics) return;
  _setup.metrics->mail(status == 200   ? ServerMetrics::Mail::Sent
                       : status == 502 || status == 504 ? ServerMetrics::Mail::Failed
                                                         : ServerMetrics::Mail::Refused);
}

// Sets the route in one place, so redirects and errors from findFile() are counted as files too.
HttpResponse RequestHandler::serveFile(const HttpRequest& request, const std::string& path) const {
  HttpResponse r = findFile(path);
  r.route = Route::File;
  return r;
}

HttpResponse RequestHandler::findFile(const std::string& path) const {
  StaticFiles::Lookup lookup = _files.find(path);
  switch (lookup.result) {
    case StaticFiles::Lookup::Found: {
      HttpResponse r;
      r.contentType = lookup.contentType;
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
    // Leaves the switch for the shared 404 below.
    case StaticFiles::Lookup::NotFound:
      break;
  }
  return HttpResponse::text(404, "not found\n");
}

// The name must equal one of the deck's own picture names before it becomes part of a file path,
// so a name with ".." or a further folder ends as 404. Cards count from 1 up to and including
// NUMBER_OF_CARDS.
HttpResponse RequestHandler::servePicture(const std::string& name) const {
  for (int card = 1; card <= DeckTexts::NUMBER_OF_CARDS; ++card) {
    if (name != DeckTexts::pictureName(card)) continue;
    HttpResponse r;
    r.route = Route::Picture;
    r.contentType = "image/jpeg";
    r.filePath = _setup.picturesFolder + "/" + name;
    r.headers.emplace_back("Cache-Control", "public, max-age=86400");
    return r;
  }
  HttpResponse missing = HttpResponse::text(404, "not found\n");
  missing.route = Route::Picture;
  return missing;
}

// A payload that does not parse and a card the deck does not know get the same 404 page. `link` is
// read only after it is known to hold a value.
HttpResponse RequestHandler::serveReadingPage(const std::string& payload) const {
  std::optional<ReadingLink> link = ReadingLink::parse(payload);
  const DeckCard* card = link ? _deck.card(link->card) : nullptr;
  if (!card) {
    HttpResponse missing = HttpResponse::html(404, ReadingPage::invalidLink(_site));
    missing.route = Route::ReadingPage;
    return missing;
  }
  HttpResponse r = HttpResponse::html(200, ReadingPage::compose(*link, *card, _site));
  r.route = Route::ReadingPage;
  r.headers.emplace_back("Cache-Control", "public, max-age=3600");
  return r;
}

void RequestHandler::serveEmailScript(const HttpRequest& request, const std::string& query,
                                      Reply reply) const {
  // Taken before any work, so parsing, composing and asking the limit store use up part of the
  // delivery time.
  const auto deadline = std::chrono::steady_clock::now() + _setup.deliveryTimeout;
  std::string reason;
  std::optional<ReadingRequest> reading =
      ReadingRequest::parse(query, request.body, _catalogue, &reason);
  // Not counted as an e-mail and not charged to the client, since the limit is asked later.
  if (!reading) return reply(scriptReply(400, "0", reason));
  ReadingEmail mail = ReadingEmail::compose(*reading, _deck, _catalogue, _site);
  // The caller wants the content alone: nothing is sent, so neither the limit nor the e-mail
  // counters are touched.
  if (!reading->email) {
    HttpResponse r = HttpResponse::html(200, std::move(mail.html));
    r.headers.emplace_back("Cache-Control", "no-store");
    r.route = Route::EmailScript;
    return reply(std::move(r));
  }
  // Counts before it replies, because the status has to be read before the response is moved away.
  // It captures just `this`, so the queue's callback can hold a copy after this method has
  // returned.
  auto answer = [this](const Reply& to, HttpResponse response) {
    countMail(response.status);
    to(std::move(response));
  };
  // An allowed e-mail uses up its place here. The place is not given back when the queue is full
  // or the delivery fails later.
  switch (_limit.take(clientOf(request))) {
    case MailLimit::Verdict::Allowed:
      break;
    case MailLimit::Verdict::Refused: {
      HttpResponse r = scriptReply(429, "0", "limit");
      // An hour in seconds.
      r.headers.emplace_back("Retry-After", "3600");
      return answer(reply, std::move(r));
    }
    case MailLimit::Verdict::Unavailable: {
      // Without the shared counts no instance can tell how many this client has sent.
      HttpResponse r = scriptReply(503, "0", "limit-unavailable");
      r.headers.emplace_back("Retry-After", "30");
      return answer(reply, std::move(r));
    }
  }
  MailMessage message{_setup.mailFromName, _setup.mailFromAddress, *reading->email,
                      mail.subject,        mail.plainText,         mail.html};
  std::string rendered = message.render(std::time(nullptr), uniqueId());
  // Both the callback and the busy answer below need the reply, and the callback may run after
  // this method has ended, so the two share ownership.
  auto shared = std::make_shared<Reply>(std::move(reply));
  // Carries the latest time for the delivery and the request's own `abandoned` value to the mail
  // queue.
  MailHandover handover{deadline, request.abandoned};
  bool queued = _mail.submit(
      _setup.mailFromAddress, *reading->email, std::move(rendered), std::move(handover),
      [shared, answer](MailQueue::Outcome outcome) {
        // Failed and Abandoned become 502 and 504, which countMail() books as failed; Stopped
        // becomes 503 and is booked as refused.
        switch (outcome) {
          case MailQueue::Outcome::Delivered:
            return answer(*shared, scriptReply(200, "1"));
          case MailQueue::Outcome::Failed:
            return answer(*shared, scriptReply(502, "0", "delivery"));
          case MailQueue::Outcome::Abandoned:
            return answer(*shared, scriptReply(504, "0", "timeout"));
          case MailQueue::Outcome::Stopped:
            return answer(*shared, scriptReply(503, "0", "stopping"));
        }
      });
  // With false the e-mail was not queued and the reply is given here. That `reply` runs once rests
  // on submit() not calling the callback in this case.
  if (!queued) answer(*shared, scriptReply(503, "0", "busy"));
}

}  // namespace server
