/*
 * Checks how a device is classified and which native services count as supported, judged from a
 * DeviceProfile made current for the test. use() drops the singletons, sets the profile, with
 * changes if wanted, and initialises the services, so managers asked for afterwards answer for
 * that profile. A reference taken before use() must not be kept across it. One last case covers
 * the debugger's log, which needs no profile.
 */
#include <gtest/gtest.h>

#include "larkmoss/tools/Debugger.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/native/DeviceProfile.h"

using namespace larkmoss::tools;
using platform::DeviceProfile;

namespace {
struct PlatformTest : testing::Test {
  void TearDown() override {
    SingletonRegistry::resetAll();
    // The current profile outlives the singletons, so it is put back to "linux" for the next case.
    DeviceProfile::setCurrent(*DeviceProfile::byName("linux"));
  }
  void use(const std::string& name, const std::function<void(DeviceProfile&)>& tweak = {}) {
    SingletonRegistry::resetAll();
    auto p = DeviceProfile::byName(name);
    // A failed assertion leaves only this function; the calling test would go on with the profile
    // that was current before.
    ASSERT_TRUE(p) << name;
    if (tweak) tweak(*p);
    DeviceProfile::setCurrent(*p);
    NativeServicesManager::instance().initNativeServices(nullptr);
  }
};
}  // namespace

TEST_F(PlatformTest, EachProfileIsClassifiedFromWhatTheRuntimeReports) {
  struct Row {
    const char* profile;
    bool desktop, ios, android, amazon, notch;
  } rows[] = {
      {"linux", false, false, false, false, false},  // not "Win"/"Mac": counts as mobile
      {"windows", true, false, false, false, false}, {"mac", true, false, false, false, false},
      {"android", false, false, true, false, false}, {"amazon", false, false, false, true, false},
      {"ios", false, true, false, false, false},     {"ios-notch", false, true, false, false, true},
      {"tablet", false, true, false, false, false},  // an iPad
  };
  for (const Row& r : rows) {
    use(r.profile);
    auto& pm = PlatformManager::instance();
    EXPECT_EQ(pm.isDesktopOS(), r.desktop) << r.profile;
    EXPECT_EQ(pm.isiOS(), r.ios) << r.profile;
    EXPECT_EQ(pm.isAndroid(), r.android) << r.profile;
    EXPECT_EQ(pm.isAmazon(), r.amazon) << r.profile;
    EXPECT_EQ(pm.hasNotch(), r.notch) << r.profile;
  }
}

TEST_F(PlatformTest, ProbesFollowTheServicesAndDesktopAlwaysHasDialogs) {
  // Taking the dialog service away changes nothing on desktop, while the same change on Android
  // below does remove support.
  use("windows", [](DeviceProfile& p) { p.services.dialogs = false; });
  EXPECT_TRUE(NativeServicesManager::instance().dialogServiceSupported());
  use("android", [](DeviceProfile& p) {
    p.services.dialogs = false;
    p.services.shareWorks = false;
  });
  auto& ns = NativeServicesManager::instance();
  EXPECT_FALSE(ns.dialogServiceSupported());
  EXPECT_FALSE(ns.shareServiceSupported());  // the sheet exists but says sharing does not work
  EXPECT_TRUE(ns.applicationRaterSupported());
  EXPECT_TRUE(ns.backButtonHandling());
  // Without the information service there is no notch, whatever the screen.
  use("ios-notch", [](DeviceProfile& p) { p.services.deviceInfo = false; });
  EXPECT_FALSE(PlatformManager::instance().hasNotch());
  // A store section that names neither store: neither build.
  use("android", [](DeviceProfile& p) { p.androidSection = "<manifest/>"; });
  EXPECT_FALSE(PlatformManager::instance().isAndroid());
  EXPECT_FALSE(PlatformManager::instance().isAmazon());
}

TEST_F(PlatformTest, DebuggerKeepsItsLogInMemory) {
  Debugger::instance().print("one");
  Debugger::instance().print("two");
  // Each entry is preceded by a line break, the first one too, so the log opens with an empty
  // line.
  EXPECT_EQ(Debugger::instance().log(), "\r\none\r\ntwo");
}
