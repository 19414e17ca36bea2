#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Launcher.h"
#include "app/Screen/ScreenError.h"
#include "app/Screen/ScreenLoading.h"
#include "app/com/larkmoss/tools/AssetLoader.h"
#include "app/com/larkmoss/tools/SingletonRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"

namespace fs = std::filesystem;

namespace {

struct BootTest : testing::Test {
  fs::path dir = fs::temp_directory_path() / ("soltarin-boot-" + std::to_string(::getpid()));
  std::string oldApp = platform::AppPaths::shared().applicationFolder();
  std::string oldStorage = platform::AppPaths::shared().storageFolder();

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    platform::AppPaths::shared().setApplicationFolder(dir.string());
    platform::AppPaths::shared().setStorageFolder((dir / "data").string());
  }
  void TearDown() override {
    larkmoss::tools::AssetLoader::resetInstance();
    larkmoss::tools::SingletonRegistry::resetAll();
    platform::Tween::reset();
    platform::AppPaths::shared().setApplicationFolder(oldApp);
    platform::AppPaths::shared().setStorageFolder(oldStorage);
    fs::remove_all(dir);
  }
  std::shared_ptr<app::Main> boot(platform::HeadlessHost& host, const std::string& device) {
    platform::LaunchOptions o;
    o.device = device;
    o.appDir = dir.string();
    o.dataDir = (dir / "data").string();
    std::string error;
    EXPECT_TRUE(app::Launcher::configure(o, error)) << error;
    return app::Launcher::start(host);
  }
  // Frames until `done`, letting the file loads finish on their workers meanwhile.
  static bool runUntil(platform::HeadlessHost& host, const std::function<bool()>& done,
                       int frames = 2000) {
    for (int i = 0; i < frames && !done(); ++i) {
      platform::RunLoop::main().waitForWork(0.002);
      host.step();
    }
    return done();
  }
};

}  // namespace

TEST_F(BootTest, MissingCatalogueEndsOnAnErrorScreenNamingIt) {
  platform::HeadlessHost host(450, 974);
  auto main = boot(host, "windows");
  auto engine = main->engine();
  ASSERT_TRUE(runUntil(host, [&] { return !engine->missingAssets().empty(); }));
  EXPECT_EQ(engine->missingAssets(), std::vector<std::string>{"Assets/Assets.xml"});
  bool shown = false;
  for (auto& c : engine->children())
    if (auto* e = dynamic_cast<app::ScreenError*>(c.get()); e && e->visible()) shown = true;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(engine->running());
}
