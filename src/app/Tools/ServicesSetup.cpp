/*
 * Connects three shared services to this application by giving each a set of small functions
 * instead of values. Settings, texts and remembered addresses stay with their own singletons and
 * are looked up when a function is called. The functions capture nothing, so they hold no
 * reference that could outlive its object.
 */
#include "app/Tools/ServicesSetup.h"

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "larkmoss/tools/WebServices.h"

namespace app {

void ServicesSetup::install() {
  larkmoss::tools::WebServices::setup({
      .serverBasePath = [] { return Settings::SERVER_BASE_PATH(); },
      .httpOptions = [] { return Settings::httpOptions(); },
  });
  // The two lastUsed getters and setLastUsed work on the same ApplicationManager fields, so an
  // address stored after one e-mail is what the next read returns. A key missing from the string
  // table becomes an empty text here, because the function returns a plain string.
  larkmoss::tools::EmailManager::setup({
      .scriptAddress = [] { return Settings::SERVER_PATH() + "/" + Settings::EMAIL_SCRIPT; },
      .text = [](const std::string& pKey) { return _(pKey).value_or(""); },
      .locale = [] { return StringsManager::instance().currentLocale; },
      .lastUsedEmail = [] { return ApplicationManager::instance().lastUsedEmail; },
      .lastUsedFrom = [] { return ApplicationManager::instance().lastUsedFrom; },
      .setLastUsed =
          [](const std::string& pEmail, const std::string& pFrom) {
            ApplicationManager::instance().lastUsedEmail = pEmail;
            ApplicationManager::instance().lastUsedFrom = pFrom;
          },
      .supportAddress = [] { return Settings::SUPPORT_EMAIL(); },
      .supportKeyword = [] { return Settings::SUPPORT_KEYWORD(); },
      .recordFile =
          [](const std::string& pRecord) {
            return ApplicationManager::instance().recordFile(pRecord);
          },
      .httpOptions = [] { return Settings::httpOptions(); },
  });
  larkmoss::tools::NotificationsManager::setup({
      .packageId = [] { return ApplicationManager::instance().getPackageID(); },
  });
}

}  // namespace app
