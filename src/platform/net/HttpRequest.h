#pragma once

#include <memory>

namespace platform {

struct HttpTransfer;

// A request started by HttpClient. Copies refer to the same request; dropping every copy
// leaves the request running.
class HttpRequest {
 public:
  HttpRequest() = default;

  // UI thread only. Neither callback runs after this, even for a reply already received.
  void cancel();
  // True until a callback has been called or the request was cancelled.
  bool pending() const;

 private:
  friend class HttpClient;
  explicit HttpRequest(std::weak_ptr<HttpTransfer> transfer) : _transfer(std::move(transfer)) {}

  std::weak_ptr<HttpTransfer> _transfer;
};

}  // namespace platform
