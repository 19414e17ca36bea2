#include "platform/net/UrlOpener.h"

#include "platform/net/DesktopOpener.h"
#include "platform/net/WebUrl.h"

namespace platform {

namespace {

UrlOpener::Handler& handler() {
  static UrlOpener::Handler h;
  return h;
}

}  // namespace

bool UrlOpener::open(const std::string& url) {
  if (!WebUrl::isHttpUrl(url)) return false;
  if (handler()) return handler()(url);
  return DesktopOpener::spawn(url);
}

void UrlOpener::setHandler(Handler h) {
  handler() = std::move(h);
}

}  // namespace platform
