#include "platform/net/HttpRequest.h"

#include "platform/net/HttpClient.h"

namespace platform {

void HttpRequest::cancel() {
  if (auto t = transfer_.lock()) HttpClient::cancel(t);
  transfer_.reset();
}

bool HttpRequest::pending() const {
  auto t = transfer_.lock();
  return t && HttpClient::isPending(t);
}

}  // namespace platform
