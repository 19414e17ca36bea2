#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/events/RunLoop.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace platform {

struct HttpTransfer;

// HTTP requests over libcurl, driven from the UI thread's loop: a poller is registered while
// requests are in flight, and every callback runs on the UI thread, at most once, never from
// inside get() or post(). Only http and https are spoken, on redirects too; a status other
// than 2xx, a timeout or a reply over the size cap is a failure. Making a client starts
// opening the library off the UI thread; requests made before it is open wait for it, and
// fail if it cannot be opened.
class HttpClient {
 public:
  using ReplyCallback = std::function<void(const std::string& text)>;
  using FailureCallback = std::function<void(const std::string& reason)>;
  // A reply whose status is not 2xx, with its body, for callers that read a server's refusal.
  using ErrorReplyCallback = std::function<void(long status, const std::string& body)>;

  explicit HttpClient(HttpOptions options = HttpOptions(),
                      CurlLibrary& library = CurlLibrary::shared());
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequest get(const std::string& url, ReplyCallback onReply, FailureCallback onFailure);
  // An empty header name sends no extra header; an empty body is sent as a body of length 0.
  // With `onErrorReply`, a reply other than 2xx goes there instead of to `onFailure`.
  HttpRequest post(const std::string& url, const std::string& headerName,
                   const std::string& headerValue, const std::string& body, ReplyCallback onReply,
                   FailureCallback onFailure, ErrorReplyCallback onErrorReply = nullptr);

  const HttpOptions& options() const { return _options; }
  size_t inFlight() const { return _transfers.size(); }

 private:
  friend class HttpRequest;

  HttpRequest start(std::shared_ptr<HttpTransfer> transfer);
  // Sets up the request and hands it to curl; its outcome is known at once when refused.
  void launch(HttpTransfer& transfer);
  // Launches every request waiting for the library, or fails them all if it cannot be opened;
  // true once the library is open.
  bool launchWaiting();
  void poll();
  void detach(HttpTransfer& transfer);
  void updatePoller();
  static void cancel(const std::shared_ptr<HttpTransfer>& transfer);
  static bool isPending(const std::shared_ptr<HttpTransfer>& transfer);

  HttpOptions _options;
  CurlLibrary& _library;
  const CurlLibrary::Api* _curl = nullptr;  // once the library is open
  CURLM* _multi = nullptr;
  std::vector<std::shared_ptr<HttpTransfer>> _transfers;
  RunLoop::PollerId _poller = 0;
  std::shared_ptr<bool> _alive;
};

}  // namespace platform
