/*
 * Reports an address that failed to open, first on the error output and then in a dialog, once
 * install has registered it with the opener.
 */
#include "app/Tools/WebAddressFailure.h"

#include <cstdio>

#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "platform/net/UrlOpener.h"

namespace app {

void WebAddressFailure::install() {
  platform::UrlOpener::setFailureHandler([](const std::string& pUrl) { report(pUrl); });
}

void WebAddressFailure::report(const std::string& pUrl) {
  std::fprintf(stderr, "%s %s\n", MESSAGE, pUrl.c_str());
  // The string table may not be filled yet when an open fails, so the label has its own fallback.
  std::string ok = _("OK").value_or("");
  if (ok.empty()) ok = "OK";
  larkmoss::tools::AlertManager::instance().showSimpleModal("", std::string(MESSAGE) + "\n" + pUrl,
                                                            ok);
}

}  // namespace app
