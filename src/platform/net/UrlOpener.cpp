#include "platform/net/UrlOpener.h"

#include "platform/net/DesktopOpener.h"
#include "platform/net/NetState.h"
#include "platform/net/WebUrl.h"

namespace platform {

bool UrlOpener::open(const std::string& url) {
  if (!WebUrl::isHttpUrl(url)) return false;
  if (auto& handler = NetState::current().urlHandler) return handler(url);
  return DesktopOpener::spawn(url);
}

void UrlOpener::setHandler(Handler h) {
  NetState::current().urlHandler = std::move(h);
}

}  // namespace platform
