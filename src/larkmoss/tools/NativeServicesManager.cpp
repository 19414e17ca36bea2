/*
 * Turns what the device profile reports into one flag per optional service. Each profile read runs
 * inside guarded, which prints an exception and returns, so one bad probe can't stop those after
 * it. PlatformManager then decides which extra steps apply: desktops get dialogs and a stage to
 * draw them on, Android gets back button handling.
 */
#include "larkmoss/tools/NativeServicesManager.h"

#include <functional>

#include "larkmoss/tools/Debugger.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/native/DeviceInfo.h"
#include "platform/native/DeviceProfile.h"

namespace larkmoss::tools {

namespace {
// A probe that throws counts as "not available": start-up goes on.
void guarded(const char* what, const std::function<void()>& probe) {
  try {
    probe();
  } catch (const std::exception& e) {
    Debugger::instance().print(std::string(what) + " probe failed: " + e.what());
  } catch (...) {
    Debugger::instance().print(std::string(what) + " probe failed");
  }
}
}  // namespace

void NativeServicesManager::initNativeServices(platform::Stage* pStage) {
  const platform::DeviceProfile& device = platform::DeviceProfile::current();
  guarded("application", [&] { applicationServiceSupported = device.services.deviceInfo; });
  guarded("rater", [&] { applicationRaterSupported = device.services.rater; });
  guarded("dialog", [&] {
    dialogServiceSupported = device.services.dialogs;
    dialogTheme = DIALOG_THEME;
  });
  // Runs after the dialog probe on purpose: a desktop counts as having dialogs even when the
  // profile said no or the probe threw.
  if (PlatformManager::instance().isDesktopOS()) {
    dialogServiceSupported = true;
    guarded("dialog stage", [&] { dialogStage = pStage; });
  }
  guarded("share", [&] {
    if (device.services.shareSheet) shareServiceSupported = device.services.shareWorks;
  });
  if (PlatformManager::instance().isAndroid()) {
    guarded("back button", [&] {
      platform::DeviceInfo info(device);
      info.setBackButtonHandling(true);
      // Read back instead of assumed, so the flag holds what the device reports after the request.
      backButtonHandling = info.backButtonHandling();
    });
  }
}

}  // namespace larkmoss::tools
