/*
 * Checks the table of simulated devices: what the application would conclude from each profile's
 * texts, its screen and window sizes, and the services built on it. classify() repeats the
 * application's reading of a profile so that each row can state the expected kind of device. The
 * later tests change copies of profiles, the back button observer or the environment, and the last
 * two put that shared state back when they end.
 */
#include "platform/native/DeviceProfile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/native/DeviceInfo.h"

using namespace platform;

namespace {

// How the application reads a device: the operating system's first three letters, the
// manufacturer text, and the store markers past the first character of the Android section.
struct Classified {
  bool desktop, ios, android, amazon;
};
// A Linux profile comes out with every flag false: its system name starts with neither Win nor
// Mac, and it carries no mobile manufacturer or store marker.
Classified classify(const DeviceProfile& p) {
  std::string os3 = p.osName.substr(0, 3);
  Classified c{os3 == "Win" || os3 == "Mac", p.manufacturer == DeviceProfile::IOS_MANUFACTURER,
               false, false};
  if (!c.desktop) {
    size_t g = p.androidSection.find(DeviceProfile::GOOGLE_PLAY_MARKER);
    size_t a = p.androidSection.find(DeviceProfile::AMAZON_MARKER);
    // A marker at position 0 does not count, it has to come after at least one character. The test
    // against npos is needed too, since npos is a huge number and would pass as greater than 0.
    c.android = g != std::string::npos && g > 0;
    c.amazon = a != std::string::npos && a > 0;
  }
  return c;
}

}  // namespace

TEST(DeviceProfileTest, EachProfileClassifiesAsTheDeviceItStandsFor) {
  struct Row {
    const char* name;
    bool desktop, ios, android, amazon, notch;
    int stageW, stageH;
  };
  const Row rows[] = {
      {"linux", false, false, false, false, false, 450, 974},
      {"windows", true, false, false, false, false, 450, 974},
      {"mac", true, false, false, false, false, 450, 974},
      {"android", false, false, true, false, false, 1080, 1920},
      {"amazon", false, false, false, true, false, 1080, 1920},
      {"ios", false, true, false, false, false, 750, 1334},
      {"ios-notch", false, true, false, false, true, 1125, 2436},
      {"tablet", false, true, false, false, false, 1536, 2048},
  };
  // Ties the table to the list of profiles: a profile added without a row here makes the test
  // fail.
  ASSERT_EQ(DeviceProfile::names().size(), std::size(rows));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto p = DeviceProfile::byName(r.name);
    ASSERT_TRUE(p);
    auto c = classify(*p);
    EXPECT_EQ(c.desktop, r.desktop);
    EXPECT_EQ(c.ios, r.ios);
    EXPECT_EQ(c.android, r.android);
    EXPECT_EQ(c.amazon, r.amazon);
    EXPECT_EQ(DeviceInfo(*p).displayCutoutAffectsView(), r.notch);
    EXPECT_EQ(p->stageWidth(), r.stageW);
    EXPECT_EQ(p->stageHeight(), r.stageH);
    EXPECT_EQ(p->versionNumber, "1.0.0");
    EXPECT_FALSE(p->packageId.empty());
    EXPECT_FALSE(p->language.empty());
  }
  // An unknown name gives an empty result, so a caller has to check it before using the profile.
  EXPECT_FALSE(DeviceProfile::byName("nokia"));
}

TEST(DeviceProfileTest, DesktopWindowsAndTheirContentArea) {
  for (const char* name : {"windows", "mac", "linux"}) {
    auto p = *DeviceProfile::byName(name);
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.windowWidth, 466);
    EXPECT_EQ(p.windowHeight, 1013);
    // The window frame takes 466 - 450 = 16 pixels across and 1013 - 974 = 39 down, which leaves
    // the 450 x 974 stage of the desktop rows above.
    EXPECT_EQ(p.windowWidth - p.contentWidth, 16);
    EXPECT_EQ(p.windowHeight - p.contentHeight, 39);
  }
  // The host as it is: its own kernel, which the application takes for a mobile system.
  EXPECT_EQ(DeviceProfile::byName("linux")->osName.rfind("Linux", 0), 0u);
}

TEST(DeviceProfileTest, WithoutTheInformationServiceNoDeviceHasANotch) {
  // The profile is copied here, so switching the service off affects this test alone.
  auto p = *DeviceProfile::byName("ios-notch");
  p.services.deviceInfo = false;
  DeviceInfo info(p);
  EXPECT_FALSE(info.isSupported());
  EXPECT_FALSE(info.displayCutoutAffectsView());
}

TEST(DeviceProfileTest, BackButtonHandlingReachesTheHostOnlyOnDevicesWithABackKey) {
  std::vector<bool> told;
  DeviceInfo::setBackButtonObserver([&](bool on) { told.push_back(on); });
  DeviceInfo android(*DeviceProfile::byName("android"));
  android.setBackButtonHandling(true);
  // The second call changes nothing and must not be passed on, which is why the observer has been
  // told only once in the end.
  android.setBackButtonHandling(true);
  EXPECT_TRUE(android.backButtonHandling());
  DeviceInfo ios(*DeviceProfile::byName("ios"));
  ios.setBackButtonHandling(true);
  // Without a back key the request is dropped altogether: the flag stays off and the observer
  // hears nothing.
  EXPECT_FALSE(ios.backButtonHandling());
  EXPECT_EQ(told, std::vector<bool>{true});
  // The observer is shared by all devices and refers to the local list, so it has to be removed
  // before that list goes away.
  DeviceInfo::setBackButtonObserver(nullptr);
}

TEST(DeviceProfileTest, HostLanguageComesFromTheEnvironment) {
  // LC_ALL wins over LANG, and an empty value counts as not set. Only the part before the
  // underscore is kept, so fr_FR.UTF-8 gives fr, while C, POSIX or nothing at all falls back to
  // en.
  struct Row {
    const char* lcAll;
    const char* lang;
    const char* expected;
  } rows[] = {{"", "fr_FR.UTF-8", "fr"},
              {"de_DE", "fr_FR", "de"},
              {"", "C", "en"},
              {"", "", "en"},
              {"", "POSIX", "en"}};
  const char* savedAll = std::getenv("LC_ALL");
  const char* savedLang = std::getenv("LANG");
  // The texts are copied because setenv may invalidate what getenv returned. The old pointers are
  // used afterwards only to tell whether the variable was set.
  std::string keepAll = savedAll ? savedAll : "", keepLang = savedLang ? savedLang : "";
  // LC_MESSAGES ranks between LC_ALL and LANG, so a value from the machine running the test could
  // hide the LANG column.
  unsetenv("LC_MESSAGES");
  for (const auto& r : rows) {
    setenv("LC_ALL", r.lcAll, 1);
    setenv("LANG", r.lang, 1);
    EXPECT_EQ(DeviceProfile::hostLanguage(), r.expected) << r.lcAll << "/" << r.lang;
  }
  // A variable that was not set before is removed again, not left behind as an empty one.
  savedAll ? setenv("LC_ALL", keepAll.c_str(), 1) : unsetenv("LC_ALL");
  savedLang ? setenv("LANG", keepLang.c_str(), 1) : unsetenv("LANG");
}
