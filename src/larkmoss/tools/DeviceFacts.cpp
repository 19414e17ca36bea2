/*
 * Derives a DeviceFacts from a device profile by matching texts in it and copying its service
 * switches, keeping no state between calls.
 */
#include "larkmoss/tools/DeviceFacts.h"

#include <string>

#include "platform/native/DeviceInfo.h"

namespace larkmoss::tools {

namespace {
// True when `marker` occurs after the first character of `text`.
bool containsAfterFirst(const std::string& text, const char* marker) {
  size_t p = text.find(marker);
  return p != std::string::npos && p > 0;
}
}  // namespace

DeviceFacts DeviceFacts::of(const platform::DeviceProfile& pDevice) {
  using platform::DeviceProfile;
  DeviceFacts f;
  // Three letters decide, so "Windows 10" gives "Win" and counts as a desktop.
  const std::string os = pDevice.osName.substr(0, 3);
  f.desktop = os == "Win" || os == "Mac";
  f.iOS = pDevice.manufacturer == DeviceProfile::IOS_MANUFACTURER;
  // On a desktop both store flags keep their false default, whatever the Android section says.
  if (!f.desktop) {
    f.android = containsAfterFirst(pDevice.androidSection, DeviceProfile::GOOGLE_PLAY_MARKER);
    f.amazon = containsAfterFirst(pDevice.androidSection, DeviceProfile::AMAZON_MARKER);
  }
  f.notch = platform::DeviceInfo(pDevice).displayCutoutAffectsView();
  f.applicationService = pDevice.services.deviceInfo;
  f.rater = pDevice.services.rater;
  f.dialogs = pDevice.services.dialogs;
  f.shareSheet = pDevice.services.shareSheet && pDevice.services.shareWorks;
  return f;
}

}  // namespace larkmoss::tools
