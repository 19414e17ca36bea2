#pragma once

#include <functional>
#include <optional>
#include <string>

#include "larkmoss/tools/ServerMessage.h"
#include "larkmoss/tools/Singleton.h"

namespace larkmoss::tools {

// Asks the maker's server for the start-up message of this kind of app, on this platform and
// in this language, and passes on a new one unless it excludes this application.
class NotificationsManager : public Singleton<NotificationsManager> {
 public:
  // A message to show, or nothing.
  using Callback = std::function<void(const std::optional<ServerMessage>&)>;

  struct Setup {
    // This application's package id, as messages name it in Exclude.
    std::function<std::string()> packageId;
  };
  static void setup(Setup pSetup);

  // "ios", "google", "amazon" or "desktop", in that order of tests.
  static std::string platformWord();
  // "message_" + category + "_" + platform word + "_" + language + ".xml".
  static std::string messageFile(const std::string& pCategory, const std::string& pLocale);

  void checkNotification(Callback pCallback, const std::string& pCategory,
                         const std::string& pLocale = "en");

 private:
  friend class Singleton<NotificationsManager>;
  NotificationsManager() = default;

  void _verify(const std::optional<std::string>& pText);

  Callback _callback;
};

}  // namespace larkmoss::tools
