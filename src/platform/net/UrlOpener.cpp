#include "platform/net/UrlOpener.h"

#include "platform/net/DesktopOpener.h"
#include "platform/net/WebUrl.h"

namespace platform {

namespace {

UrlOpener::Handler& handler() {
  static UrlOpener::Handler h;
  return h;
}

UrlOpener::FailureHandler& failureHandler() {
  static UrlOpener::FailureHandler h;
  return h;
}

void reportFailure(const std::string& url) {
  if (auto h = failureHandler()) h(url);
}

}  // namespace

bool UrlOpener::open(const std::string& url) {
  if (!WebUrl::isHttpUrl(url)) return false;
  bool started = handler() ? handler()(url) : DesktopOpener::spawn(url, [url](bool pOk) {
    if (!pOk) reportFailure(url);
  });
  if (!started) reportFailure(url);
  return started;
}

void UrlOpener::setFailureHandler(FailureHandler h) {
  failureHandler() = std::move(h);
}

void UrlOpener::setHandler(Handler h) {
  handler() = std::move(h);
}

}  // namespace platform
