/*
 * Connects the platform's failure handlers to the alert dialogs. install() registers handlers that
 * hold no object, so they need no owner; afterwards a failed open reaches report() or
 * reportMail(), which write to stderr before asking AlertManager for the dialog.
 */
#include "app/Tools/WebAddressFailure.h"

#include <cstdio>

#include "app/Tools/ApplicationManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "platform/native/Clipboard.h"
#include "platform/native/MailComposer.h"
#include "platform/net/UrlOpener.h"

namespace app {

void WebAddressFailure::install() {
  platform::UrlOpener::setFailureHandler([](const std::string& pUrl) { report(pUrl); });
  platform::MailComposer::setFailureHandler([] { reportMail(); });
}

void WebAddressFailure::report(const std::string& pUrl) {
  std::fprintf(stderr, "%s %s\n", MESSAGE, pUrl.c_str());
  // A missing string and one that is present but empty both end as "OK", so the closing button has
  // a label.
  std::string ok = _("OK").value_or("");
  if (ok.empty()) ok = "OK";
  // An address copied by eye is easily wrong: the button takes it whole.
  larkmoss::tools::AlertManager::instance().showMessageWithAction(
      "", std::string(MESSAGE) + "\n" + pUrl, _("COPY_LINK").value_or("COPY LINK"), ok, [pUrl] {
        if (platform::Clipboard::setText(pUrl))
          ApplicationManager::instance().confirm("LINK_COPIED");
      });
}

void WebAddressFailure::reportMail() {
  std::fprintf(stderr, "%s\n", MAIL_MESSAGE);
  std::string ok = _("OK").value_or("");
  if (ok.empty()) ok = "OK";
  larkmoss::tools::AlertManager::instance().showSimpleModal("", MAIL_MESSAGE, ok);
}

}  // namespace app
