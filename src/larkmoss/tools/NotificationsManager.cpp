/*
 * Fetches the server's message for a category and language and hands it to the callback kept from
 * the request. checkNotification builds the file name and starts the fetch; _verify parses the
 * reply and drops a message that excludes this application.
 */
#include "larkmoss/tools/NotificationsManager.h"

#include <utility>

#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/WebServices.h"

namespace larkmoss::tools {

namespace {

NotificationsManager::Setup& currentSetup() {
  return ServiceOwner::current().configuration().section<NotificationsManager::Setup>();
}

}  // namespace

void NotificationsManager::setup(Setup pSetup) {
  currentSetup() = std::move(pSetup);
}

std::string NotificationsManager::platformWord() {
  const PlatformManager& platform = PlatformManager::instance();
  if (platform.isiOS()) return "ios";
  if (platform.isAndroid()) return "google";
  if (platform.isAmazon()) return "amazon";
  return "desktop";
}

// On iOS, category "news" and locale "en" give "message_news_ios_en.xml".
std::string NotificationsManager::messageFile(const std::string& pCategory,
                                              const std::string& pLocale) {
  return "message_" + pCategory + "_" + platformWord() + "_" + pLocale + ".xml";
}

void NotificationsManager::checkNotification(Callback pCallback, const std::string& pCategory,
                                             const std::string& pLocale) {
  // One callback is held at a time, so a new check replaces the previous one.
  _callback = std::move(pCallback);
  // The manager lives for the run; a reset one (tests) is a new object with no pending check.
  std::weak_ptr<NotificationsManager> self = instancePtr();
  WebServices::instance().getServerMessage(messageFile(pCategory, pLocale),
                                           [self](const std::optional<std::string>& pText) {
                                             if (auto manager = self.lock())
                                               manager->_verify(pText);
                                           });
}

void NotificationsManager::_verify(const std::optional<std::string>& pText) {
  std::optional<ServerMessage> message;
  if (pText) message = ServerMessage::parse(*pText);
  if (message && !message->exclude.empty()) {
    const Setup& setup = currentSetup();
    // An unset packageId gives an empty id. It must skip the search below, because find() locates
    // an empty string in any text and would exclude everyone.
    const std::string id = setup.packageId ? setup.packageId() : std::string();
    if (!id.empty() && message->exclude.find(id) != std::string::npos) return;
  }
  // A reply without text still reaches the callback, as an empty optional; an excluded application
  // gets no call at all.
  if (_callback) _callback(message);
}

}  // namespace larkmoss::tools
