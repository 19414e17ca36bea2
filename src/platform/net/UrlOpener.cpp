/*
 * Checks an address, then passes it to the installed handler or to DesktopOpener::spawn(), and
 * reports accepted addresses that fail.
 */
#include "platform/net/UrlOpener.h"

#include "platform/net/DesktopOpener.h"
#include "platform/net/NetState.h"
#include "platform/net/WebUrl.h"

namespace platform {

namespace {

void reportFailure(const std::string& url) {
  if (auto& h = NetState::current().urlFailureHandler) h(url);
}

}  // namespace

bool UrlOpener::open(const std::string& url) {
  if (!WebUrl::isHttpUrl(url)) return false;
  auto& handler = NetState::current().urlHandler;
  // The callback outlives this call, so it copies the url. It runs only if spawn() returned true,
  // so a failure is reported once.
  bool started = handler ? handler(url) : DesktopOpener::spawn(url, [url](bool pOk) {
    if (!pOk) reportFailure(url);
  });
  if (!started) reportFailure(url);
  return started;
}

void UrlOpener::setFailureHandler(FailureHandler h) {
  NetState::current().urlFailureHandler = std::move(h);
}

void UrlOpener::setHandler(Handler h) {
  NetState::current().urlHandler = std::move(h);
}

}  // namespace platform
