/*
 * Answers which native services can be used by joining one flag, set by initNativeServices, with
 * the device facts, which are read anew at each question. Until that call each support question
 * gets false, so it has to come before the first one.
 */
#include "larkmoss/tools/NativeServicesManager.h"

#include "larkmoss/tools/Debugger.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/native/DeviceInfo.h"
#include "platform/native/DeviceProfile.h"

namespace larkmoss::tools {

namespace {
const DeviceFacts& facts() {
  return PlatformManager::instance().facts();
}
}  // namespace

void NativeServicesManager::initNativeServices(platform::Stage* pStage) {
  _probed = true;
  _dialogTheme = DIALOG_THEME;
  // The stage is kept as a plain pointer, not owned, and stays null off the desktop.
  if (facts().desktop) _dialogStage = pStage;
  if (facts().android) {
    // A Back key handler that throws counts as "not handled": start-up goes on.
    try {
      platform::DeviceInfo info(platform::DeviceProfile::current());
      info.setBackButtonHandling(true);
      // Read back instead of assumed; if a step here throws, the flag keeps its earlier value.
      _backButtonHandling = info.backButtonHandling();
    } catch (const std::exception& e) {
      Debugger::instance().print(std::string("back button probe failed: ") + e.what());
    } catch (...) {
      Debugger::instance().print("back button probe failed");
    }
  }
}

bool NativeServicesManager::applicationServiceSupported() const {
  return _probed && facts().applicationService;
}
bool NativeServicesManager::applicationRaterSupported() const {
  return _probed && facts().rater;
}
bool NativeServicesManager::dialogServiceSupported() const {
  return _probed && (facts().dialogs || facts().desktop);
}
bool NativeServicesManager::shareServiceSupported() const {
  return _probed && facts().shareSheet;
}

}  // namespace larkmoss::tools
