#include "platform/net/HttpClient.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/net/WebUrl.h"

namespace platform {

struct HttpTransfer {
  ~HttpTransfer() {
    if (easy) curl->curl_easy_cleanup(easy);
    if (headers) curl->curl_slist_free_all(headers);
  }

  HttpClient* client = nullptr;            // while the client holds it
  const CurlLibrary::Api* curl = nullptr;  // set with the first handle made
  // The request as asked for, set up once the library is open.
  std::string url;
  bool isPost = false;
  std::string headerName;
  std::string headerValue;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string received;
  size_t maxBytes = 0;
  std::string failure;
  char error[CURL_ERROR_SIZE] = {};
  HttpClient::ReplyCallback onReply;
  HttpClient::FailureCallback onFailure;
  HttpClient::ErrorReplyCallback onErrorReply;
  long errorStatus = 0;   // a reply other than 2xx, read for onErrorReply
  bool launched = false;  // set up (or refused), no longer waiting for the library
  bool attached = false;  // added to the multi handle
  bool complete = false;  // outcome known, not yet delivered
  bool finished = false;  // delivered or cancelled
};

namespace {

bool isOk(long status) {
  return status >= 200 && status <= 299;
}

std::string statusFailure(long status) {
  return "HTTP status " + std::to_string(status);
}

std::string sizeFailure(size_t max) {
  return "reply larger than " + std::to_string(max) + " bytes";
}

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  size_t len = size * count;
  if (len == 0) return 0;
  // Bodies of redirects that are followed never reach here, so this is the final status; an
  // error page is not read to its end.
  long status = 0;
  t->curl->curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (!isOk(status)) {
    if (!t->onErrorReply) {
      t->failure = statusFailure(status);
      return 0;
    }
    t->errorStatus = status;
  }
  if (len > t->maxBytes - t->received.size()) {
    t->failure = sizeFailure(t->maxBytes);
    return 0;
  }
  t->received.append(data, len);
  return len;
}

bool isTokenChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A name or value that could end the header line would let a caller's text add headers or
// split the request.
bool isSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar)) return false;
  return std::none_of(value.begin(), value.end(),
                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Sets up the transfer's easy handle; an empty result means it may start.
std::string configure(HttpTransfer& t, const HttpOptions& o, const CurlLibrary::Api& curl) {
  if (!WebUrl::isHttpUrl(t.url, curl)) return "not an http or https address";
  t.curl = &curl;
  t.easy = curl.curl_easy_init();
  if (!t.easy) return "could not create a request";
  CURL* e = t.easy;
  auto setopt = curl.curl_easy_setopt;
  setopt(e, CURLOPT_PRIVATE, &t);
  setopt(e, CURLOPT_ERRORBUFFER, t.error);
  setopt(e, CURLOPT_NOSIGNAL, 1L);
  if (setopt(e, CURLOPT_URL, t.url.c_str()) != CURLE_OK ||
      setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
      setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK) {
    return "could not restrict the request to verified http and https";
  }
  setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
  setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
  setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
  // Refuses an announced oversize reply before any of it is read.
  setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxReplyBytes));
  setopt(e, CURLOPT_USERAGENT, o.userAgent.c_str());
  setopt(e, CURLOPT_WRITEFUNCTION, onData);
  setopt(e, CURLOPT_WRITEDATA, &t);
  t.maxBytes = o.maxReplyBytes;
  if (!t.isPost) {
    setopt(e, CURLOPT_HTTPGET, 1L);
    return {};
  }
  if (!t.headerName.empty()) {
    if (!isSafeHeader(t.headerName, t.headerValue)) return "invalid header";
    // "Name;" is curl's form for a header sent with an empty value.
    std::string line =
        t.headerValue.empty() ? t.headerName + ";" : t.headerName + ": " + t.headerValue;
    t.headers = curl.curl_slist_append(t.headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip: servers that ignore it would stall every post.
  t.headers = curl.curl_slist_append(t.headers, "Expect:");
  setopt(e, CURLOPT_POST, 1L);
  setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
  setopt(e, CURLOPT_POSTFIELDS, t.body.data());
  setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return {};
}

}  // namespace

HttpClient::HttpClient(HttpOptions options, CurlLibrary& library)
    : _options(std::move(options)), _library(library), _alive(std::make_shared<bool>(true)) {
  // Opening takes a while; it is under way by the time a request needs it.
  _library.preload();
}

HttpClient::~HttpClient() {
  *_alive = false;
  if (_poller) RunLoop::main().removePoller(_poller);
  for (auto& t : _transfers) {
    t->finished = true;
    t->onReply = nullptr;
    t->onFailure = nullptr;
    t->onErrorReply = nullptr;
    detach(*t);
  }
  _transfers.clear();
  if (_multi) _curl->curl_multi_cleanup(_multi);
}

HttpRequest HttpClient::get(const std::string& url, ReplyCallback onReply,
                            FailureCallback onFailure) {
  auto t = std::make_shared<HttpTransfer>();
  t->url = url;
  t->onReply = std::move(onReply);
  t->onFailure = std::move(onFailure);
  return start(std::move(t));
}

HttpRequest HttpClient::post(const std::string& url, const std::string& headerName,
                             const std::string& headerValue, const std::string& body,
                             ReplyCallback onReply, FailureCallback onFailure,
                             ErrorReplyCallback onErrorReply) {
  auto t = std::make_shared<HttpTransfer>();
  t->url = url;
  t->isPost = true;
  t->onErrorReply = std::move(onErrorReply);
  t->headerName = headerName;
  t->headerValue = headerValue;
  t->body = body;
  t->onReply = std::move(onReply);
  t->onFailure = std::move(onFailure);
  return start(std::move(t));
}

HttpRequest HttpClient::start(std::shared_ptr<HttpTransfer> t) {
  t->client = this;
  _transfers.push_back(t);
  // While the library is opening, the request waits for the poller to launch it.
  if (!launchWaiting() && !_options.background) _library.markNeeded();
  updatePoller();
  return HttpRequest(t);
}

void HttpClient::launch(HttpTransfer& t) {
  t.launched = true;
  t.failure = configure(t, _options, *_curl);
  if (t.failure.empty()) {
    CURLMcode rc = _curl->curl_multi_add_handle(_multi, t.easy);
    if (rc == CURLM_OK) {
      t.attached = true;
    } else {
      t.failure = _curl->curl_multi_strerror(rc);
    }
  }
  // Refused requests still fail from the loop, so a caller never sees its callback run
  // before get() or post() has returned.
  if (!t.failure.empty()) t.complete = true;
}

bool HttpClient::launchWaiting() {
  if (!_curl) {
    switch (_library.state()) {
      case CurlLibrary::State::Opening:
        return false;
      case CurlLibrary::State::Failed:
        // As when curl cannot make a handle.
        for (auto& t : _transfers) {
          if (t->launched) continue;
          t->launched = true;
          t->failure = "could not create a request";
          t->complete = true;
        }
        return false;
      case CurlLibrary::State::Open:
        _curl = _library.ready();
        _multi = _curl->curl_multi_init();
        break;
    }
  }
  for (auto& t : _transfers) {
    if (!t->launched) launch(*t);
  }
  return true;
}

void HttpClient::poll() {
  std::shared_ptr<bool> alive = _alive;
  if (launchWaiting()) {
    int running = 0;
    _curl->curl_multi_perform(_multi, &running);

    int left = 0;
    while (CURLMsg* msg = _curl->curl_multi_info_read(_multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpTransfer* t = nullptr;
      _curl->curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      t->complete = true;
      if (!t->failure.empty()) continue;  // decided while receiving
      CURLcode code = msg->data.result;
      if (code == CURLE_FILESIZE_EXCEEDED) {
        t->failure = sizeFailure(t->maxBytes);
      } else if (code != CURLE_OK) {
        t->failure =
            t->error[0] ? std::string(t->error) : std::string(_curl->curl_easy_strerror(code));
      } else {
        long status = 0;
        _curl->curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (!isOk(status)) {
          if (t->onErrorReply)
            t->errorStatus = status;
          else
            t->failure = statusFailure(status);
        }
      }
    }
  }

  std::vector<std::shared_ptr<HttpTransfer>> done;
  for (auto& t : _transfers) {
    if (!t->complete) continue;
    detach(*t);
    done.push_back(t);
  }
  std::erase_if(_transfers, [](const auto& t) { return t->complete; });
  updatePoller();

  // Callbacks may start, cancel or drop requests, or destroy this client.
  for (auto& t : done) {
    if (t->finished) continue;
    t->finished = true;
    ReplyCallback reply = std::move(t->onReply);
    FailureCallback failure = std::move(t->onFailure);
    ErrorReplyCallback errorReply = std::move(t->onErrorReply);
    t->onReply = nullptr;
    t->onFailure = nullptr;
    t->onErrorReply = nullptr;
    if (t->failure.empty() && t->errorStatus != 0) {
      if (errorReply) errorReply(t->errorStatus, t->received);
    } else if (t->failure.empty()) {
      if (reply) reply(t->received);
    } else if (failure) {
      failure(t->failure);
    }
    if (!*alive) return;
  }
}

void HttpClient::detach(HttpTransfer& t) {
  if (t.attached) {
    _curl->curl_multi_remove_handle(_multi, t.easy);
    t.attached = false;
  }
  t.client = nullptr;
}

void HttpClient::updatePoller() {
  if (!_transfers.empty() && !_poller) {
    _poller = RunLoop::main().addPoller([this] { poll(); });
  } else if (_transfers.empty() && _poller) {
    RunLoop::main().removePoller(_poller);
    _poller = 0;
  }
}

void HttpClient::cancel(const std::shared_ptr<HttpTransfer>& t) {
  if (t->finished) return;
  t->finished = true;
  t->onReply = nullptr;
  t->onFailure = nullptr;
  t->onErrorReply = nullptr;
  if (HttpClient* c = t->client) {
    c->detach(*t);
    std::erase(c->_transfers, t);
    c->updatePoller();
  }
}

bool HttpClient::isPending(const std::shared_ptr<HttpTransfer>& t) {
  return !t->finished;
}

}  // namespace platform
