/*
 * Answers the application's questions about the device it runs on. DeviceProfile supplies the
 * values, but a setting can override the language and a current Host the window size. Problems go
 * to a dialog, or to the error output when none opens.
 */
#include "app/Tools/DeviceEnvironment.h"

#include <cstdio>

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/host/Host.h"
#include "platform/native/DeviceProfile.h"

namespace app {

using larkmoss::tools::NativeServicesManager;
using platform::DeviceProfile;

std::string DeviceEnvironment::versionNumber() const {
  return DeviceProfile::current().versionNumber;
}
std::string DeviceEnvironment::packageId() const {
  return DeviceProfile::current().packageId;
}

std::string DeviceEnvironment::systemLocale() const {
  if (auto l = Settings::localeOverride()) return *l;
  return DeviceProfile::current().language;
}

// The size is asked for at each call and not kept; the profile's value serves only while there is
// no current host.
int DeviceEnvironment::windowWidth() const {
  platform::Host* h = platform::Host::current();
  return h ? h->windowBounds().width : DeviceProfile::current().windowWidth;
}

int DeviceEnvironment::windowHeight() const {
  platform::Host* h = platform::Host::current();
  return h ? h->windowBounds().height : DeviceProfile::current().windowHeight;
}

void DeviceEnvironment::initNativeServices() {
  auto& am = ApplicationManager::instance();
  NativeServicesManager::instance().initNativeServices(am.stage.get());
}

void DeviceEnvironment::reportProblem(const std::string& pTitle, const std::string& pText) {
  auto& alerts = larkmoss::tools::AlertManager::instance();
  // The count has to be taken before the dialog is tried: 0 before and 1 after means it opened and
  // nothing is printed, while 0 and 0 sends the line to stderr. A windowless run skips the dialog,
  // so its count stays equal.
  int before = alerts.openAlerts();
  if (!_windowless) alerts.showSimpleModal(pTitle, pText, "OK");
  // Without a window, or without a dialog to show it in, the line is all the user sees.
  if (alerts.openAlerts() == before)
    std::fprintf(stderr, "soltarin: %s: %s\n", pTitle.c_str(), pText.c_str());
}

}  // namespace app
