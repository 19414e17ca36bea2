#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/ProgramInfo.h"

namespace platform {

// What one Linux build pretends to be: the device's identity as the runtime reports it, its
// screen, and which native services it offers. The application classifies the platform from
// the operating-system name, the manufacturer text and the package's Android section, exactly
// as it would on the real device.
class DeviceProfile {
 public:
  // The manufacturer text that iOS devices report; the application tests for it.
  static constexpr const char* IOS_MANUFACTURER = "Soltarin iOS";
  // Markers of the two Android store builds in the package's Android section.
  static constexpr const char* GOOGLE_PLAY_MARKER = "com.google.android.play.billingclient.version";
  static constexpr const char* AMAZON_MARKER = "com.amazon.";

  // Each service can be switched off to see how the application copes without it.
  struct Services {
    bool deviceInfo = true;  // device and application information (notch, back button)
    bool rater = true;       // app-rating prompt
    bool dialogs = true;     // native alert dialogs
    bool shareSheet = true;  // the share sheet and the mail composer
    bool shareWorks = true;  // the share sheet's own report that sharing works here
    bool textInput = true;   // native single-line text input
  };

  std::string name;
  std::string osName;        // e.g. "Windows 10", "iPhone OS 17.2"
  std::string manufacturer;  // e.g. "Soltarin Windows", "Android Linux"
  std::string packageId = "com.larkmoss.soltarin";
  std::string versionNumber = ProgramInfo::VERSION;
  std::string androidSection;  // empty off Android
  // The screen in pixels; on a desktop the desktop's resolution.
  int screenWidth = 0, screenHeight = 0;
  // Desktops show the application in a window: its outer size (frame included) and the
  // content area the stage fills.
  bool windowed = false;
  int windowWidth = 0, windowHeight = 0;
  int contentWidth = 0, contentHeight = 0;
  bool notch = false;
  bool touchScreen = false;  // a soft keyboard opens for text input
  bool backKey = false;      // the device has a Back key
  std::string language = "en";
  Services services;

  // Pixel size of the area the stage covers: the window's content or the whole screen.
  int stageWidth() const { return windowed ? contentWidth : screenWidth; }
  int stageHeight() const { return windowed ? contentHeight : screenHeight; }

  // "linux", "windows", "mac", "android", "amazon", "ios", "ios-notch", "tablet".
  static const std::vector<std::string>& names();
  // A copy of the named profile (the caller may switch services off); nothing for an unknown
  // name.
  static std::optional<DeviceProfile> byName(const std::string& name);

  // The profile the program runs as; "linux" until set.
  static const DeviceProfile& current();
  static void setCurrent(DeviceProfile profile);

  // The host's language code from the environment ("en" when none or "C").
  static std::string hostLanguage();
  // "Linux " and the kernel release of the host.
  static std::string hostOsName();
};

}  // namespace platform
