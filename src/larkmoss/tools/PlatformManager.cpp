/*
 * Sorts the device into platform flags once, in the constructor, from the current device profile;
 * only the notch is looked up on demand. iOS is judged by manufacturer, separately from the
 * desktop test, while the Android and Amazon flags can be set only off the desktop.
 */
#include "larkmoss/tools/PlatformManager.h"

#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/native/DeviceInfo.h"
#include "platform/native/DeviceProfile.h"

namespace larkmoss::tools {

namespace {
// True when `marker` occurs after the first character of `text`.
bool containsAfterFirst(const std::string& text, const char* marker) {
  size_t p = text.find(marker);
  return p != std::string::npos && p > 0;
}
}  // namespace

PlatformManager::PlatformManager() {
  const platform::DeviceProfile& device = platform::DeviceProfile::current();
  // "Windows 10" is cut to "Win"; a name shorter than three characters is taken whole.
  std::string os = device.osName.substr(0, 3);
  _isDesktop = os == "Win" || os == "Mac";
  _isIOS = device.manufacturer == platform::DeviceProfile::IOS_MANUFACTURER;
  if (!_isDesktop) {
    const std::string& android = device.androidSection;
    _isAndroid = containsAfterFirst(android, platform::DeviceProfile::GOOGLE_PLAY_MARKER);
    _isAmazon = containsAfterFirst(android, platform::DeviceProfile::AMAZON_MARKER);
  }
}

bool PlatformManager::hasNotch() const {
  // Before initNativeServices has run this flag is still false, and so is the answer.
  if (!NativeServicesManager::instance().applicationServiceSupported) return false;
  return platform::DeviceInfo(platform::DeviceProfile::current()).displayCutoutAffectsView();
}

}  // namespace larkmoss::tools
