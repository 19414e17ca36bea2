/*
 * Builds the fixed table of device profiles, looks them up by name and keeps the one in force in
 * NativeState. The table is made once, on first use, from two templates, one for desktops and one
 * for touch devices. The Linux entry also takes its system name and language from the host.
 * Lookups return copies, so a caller can alter a profile and pass it to setCurrent without
 * changing the table.
 */
#include "platform/native/DeviceProfile.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

#include "platform/native/NativeState.h"

namespace platform {

namespace {

// The outer window is larger than the content by 16 in width and 39 in height, which is the room
// left for the frame.
DeviceProfile desktop(std::string name, std::string os, std::string manufacturer) {
  DeviceProfile p;
  p.name = std::move(name);
  p.osName = std::move(os);
  p.manufacturer = std::move(manufacturer);
  p.screenWidth = 1920;
  p.screenHeight = 1080;
  p.windowed = true;
  p.windowWidth = 466;
  p.windowHeight = 1013;
  p.contentWidth = 450;
  p.contentHeight = 974;
  return p;
}

// Leaves windowed false, so the stage size comes from the screen and the window fields stay 0.
DeviceProfile phone(std::string name, std::string os, std::string manufacturer, int w, int h) {
  DeviceProfile p;
  p.name = std::move(name);
  p.osName = std::move(os);
  p.manufacturer = std::move(manufacturer);
  p.screenWidth = w;
  p.screenHeight = h;
  p.touchScreen = true;
  return p;
}

// The Android sections a packager writes; each store build declares its own library.
constexpr const char* kGooglePlaySection =
    "<manifest android:installLocation=\"auto\">\n"
    "  <application>\n"
    "    <meta-data android:name=\"com.google.android.play.billingclient.version\""
    " android:value=\"6.1.0\"/>\n"
    "  </application>\n"
    "</manifest>";
// Contains AMAZON_MARKER and not GOOGLE_PLAY_MARKER, so a search for the markers tells the two
// store builds apart.
constexpr const char* kAmazonSection =
    "<manifest android:installLocation=\"auto\">\n"
    "  <application>\n"
    "    <uses-library android:name=\"com.amazon.device.iap\" android:required=\"false\"/>\n"
    "  </application>\n"
    "</manifest>";

std::vector<DeviceProfile> buildTable() {
  std::vector<DeviceProfile> t;
  DeviceProfile linux = desktop("linux", DeviceProfile::hostOsName(), "Soltarin Linux");
  // Only this entry follows the host's language; the others keep the default "en".
  linux.language = DeviceProfile::hostLanguage();
  t.push_back(linux);
  t.push_back(desktop("windows", "Windows 10", "Soltarin Windows"));
  t.push_back(desktop("mac", "Mac OS 10.15.7", "Soltarin Macintosh"));

  DeviceProfile android = phone("android", "Linux 5.10.157-android13", "Android Linux", 1080, 1920);
  android.androidSection = kGooglePlaySection;
  android.backKey = true;
  t.push_back(android);
  // Copied after the section and Back key are set, so it inherits the key, the touch screen and
  // the screen size; only what differs is replaced below.
  DeviceProfile amazon = android;
  amazon.name = "amazon";
  amazon.osName = "Linux 4.19.191-fireos";
  amazon.androidSection = kAmazonSection;
  t.push_back(amazon);

  t.push_back(phone("ios", "iPhone OS 17.2", DeviceProfile::IOS_MANUFACTURER, 750, 1334));
  DeviceProfile notch =
      phone("ios-notch", "iPhone OS 17.2", DeviceProfile::IOS_MANUFACTURER, 1125, 2436);
  notch.notch = true;
  t.push_back(notch);
  t.push_back(phone("tablet", "iPhone OS 17.2", DeviceProfile::IOS_MANUFACTURER, 1536, 2048));
  return t;
}

// The host's name and language are read while the table is built, so later changes to the
// environment don't show in it.
const std::vector<DeviceProfile>& table() {
  static const std::vector<DeviceProfile> t = buildTable();
  return t;
}

DeviceProfile& currentProfile() {
  return NativeState::current().profile;
}

}  // namespace

const std::vector<std::string>& DeviceProfile::names() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> v;
    for (const auto& p : table()) v.push_back(p.name);
    return v;
  }();
  return n;
}

std::optional<DeviceProfile> DeviceProfile::byName(const std::string& name) {
  for (const auto& p : table())
    if (p.name == name) return p;
  return std::nullopt;
}

const DeviceProfile& DeviceProfile::current() {
  return currentProfile();
}

void DeviceProfile::setCurrent(DeviceProfile profile) {
  // Assigned in place, so a reference obtained earlier from current() sees the new profile.
  currentProfile() = std::move(profile);
}

std::string DeviceProfile::hostLanguage() {
  // In the order POSIX gives them: the first variable that is set and not empty decides, even if
  // its value yields only "en".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string code;
    // Stops at the first character that is not a letter: "de_DE.UTF-8" gives "de". The casts
    // matter because these functions are undefined for negative char values.
    for (const char* c = v; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
      code += char(std::tolower(static_cast<unsigned char>(*c)));
    // "C.UTF-8" is cut to "c" and "POSIX" has five letters, so both fall back to English.
    if (code.size() < 2 || code.size() > 3 || code == "c") return "en";
    return code;
  }
  return "en";
}

std::string DeviceProfile::hostOsName() {
  struct utsname u;
  if (uname(&u) != 0) return "Linux";
  std::string release = u.release;
  // Keep the version numbers only ("6.1.0-18-amd64" -> "6.1.0").
  size_t end = release.find_first_not_of("0123456789.");
  if (end != std::string::npos) release.resize(end);
  // A release that starts with neither a digit nor a dot leaves nothing, and the bare name is
  // returned without a trailing space.
  return release.empty() ? "Linux" : "Linux " + release;
}

}  // namespace platform
