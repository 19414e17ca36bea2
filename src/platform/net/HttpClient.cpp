#include "platform/net/HttpClient.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/net/WebUrl.h"

namespace platform {

struct HttpTransfer {
  ~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  HttpClient* client = nullptr;  // while the client holds it
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string received;
  size_t maxBytes = 0;
  std::string failure;
  char error[CURL_ERROR_SIZE] = {};
  HttpClient::ReplyCallback onReply;
  HttpClient::FailureCallback onFailure;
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
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (!isOk(status)) {
    t->failure = statusFailure(status);
    return 0;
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

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sets up the transfer's easy handle; an empty result means it may start.
std::string configure(HttpTransfer& t, const std::string& url, const HttpOptions& o) {
  if (!WebUrl::isHttpUrl(url)) return "not an http or https address";
  t.easy = curl_easy_init();
  if (!t.easy) return "could not create a request";
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  if (curl_easy_setopt(e, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK) {
    return "could not restrict the request to verified http and https";
  }
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
  // Refuses an announced oversize reply before any of it is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, o.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  t.maxBytes = o.maxReplyBytes;
  return {};
}

}  // namespace

HttpClient::HttpClient(HttpOptions options)
    : _options(std::move(options)), _alive(std::make_shared<bool>(true)) {
  initCurlOnce();
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  *_alive = false;
  if (_poller) RunLoop::main().removePoller(_poller);
  for (auto& t : _transfers) {
    t->finished = true;
    t->onReply = nullptr;
    t->onFailure = nullptr;
    detach(*t);
  }
  _transfers.clear();
  if (_multi) curl_multi_cleanup(_multi);
}

HttpRequest HttpClient::get(const std::string& url, ReplyCallback onReply,
                            FailureCallback onFailure) {
  auto t = std::make_shared<HttpTransfer>();
  t->onReply = std::move(onReply);
  t->onFailure = std::move(onFailure);
  t->failure = configure(*t, url, _options);
  if (t->failure.empty()) curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
  return start(std::move(t));
}

HttpRequest HttpClient::post(const std::string& url, const std::string& headerName,
                             const std::string& headerValue, const std::string& body,
                             ReplyCallback onReply, FailureCallback onFailure) {
  auto t = std::make_shared<HttpTransfer>();
  t->onReply = std::move(onReply);
  t->onFailure = std::move(onFailure);
  t->failure = configure(*t, url, _options);
  if (t->failure.empty() && !headerName.empty()) {
    if (isSafeHeader(headerName, headerValue)) {
      // "Name;" is curl's form for a header sent with an empty value.
      std::string line = headerValue.empty() ? headerName + ";" : headerName + ": " + headerValue;
      t->headers = curl_slist_append(t->headers, line.c_str());
    } else {
      t->failure = "invalid header";
    }
  }
  if (t->failure.empty()) {
    // No "Expect: 100-continue" round trip: servers that ignore it would stall every post.
    t->headers = curl_slist_append(t->headers, "Expect:");
    t->body = body;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  return start(std::move(t));
}

HttpRequest HttpClient::start(std::shared_ptr<HttpTransfer> t) {
  t->client = this;
  if (t->failure.empty()) {
    CURLMcode rc = curl_multi_add_handle(_multi, t->easy);
    if (rc == CURLM_OK) {
      t->attached = true;
    } else {
      t->failure = curl_multi_strerror(rc);
    }
  }
  // Refused requests still fail from the loop, so a caller never sees its callback run
  // before get() or post() has returned.
  if (!t->failure.empty()) t->complete = true;
  _transfers.push_back(t);
  updatePoller();
  return HttpRequest(t);
}

void HttpClient::poll() {
  std::shared_ptr<bool> alive = _alive;
  int running = 0;
  curl_multi_perform(_multi, &running);

  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t) continue;
    t->complete = true;
    if (!t->failure.empty()) continue;  // decided while receiving
    CURLcode code = msg->data.result;
    if (code == CURLE_FILESIZE_EXCEEDED) {
      t->failure = sizeFailure(t->maxBytes);
    } else if (code != CURLE_OK) {
      t->failure = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(code));
    } else {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      if (!isOk(status)) t->failure = statusFailure(status);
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
    t->onReply = nullptr;
    t->onFailure = nullptr;
    if (t->failure.empty()) {
      if (reply) reply(t->received);
    } else if (failure) {
      failure(t->failure);
    }
    if (!*alive) return;
  }
}

void HttpClient::detach(HttpTransfer& t) {
  if (t.attached) {
    curl_multi_remove_handle(_multi, t.easy);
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
