/*
 * Reaches the transfer through a weak pointer: once it is gone, cancel() does nothing and
 * pending() is false.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/HttpClient.h"

namespace platform {

void HttpRequest::cancel() {
  if (auto t = _transfer.lock()) HttpClient::cancel(t);
  _transfer.reset();
}

bool HttpRequest::pending() const {
  auto t = _transfer.lock();
  return t && HttpClient::isPending(t);
}

}  // namespace platform
