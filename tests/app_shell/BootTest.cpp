/*
 * Starts the whole application on headless hosts and follows it until its engine runs or names the
 * files it lacks. A run goes from a fresh runtime through Launcher::configure() and
 * Launcher::start() to stepped frames, during which worker threads load the files. The cases vary
 * the device, the installation folder and what lies in the data folder, then look at screens,
 * stage, exit requests and messages. The managers and screens are process-wide singletons, so one
 * run has to end before the next begins, which freshHost() sees to.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Cards/ThumbnailsFactory.h"
#include "app/Launcher.h"
#include "app/Screen/ScreenBrowseCards.h"
#include "app/Screen/ScreenError.h"
#include "app/Screen/ScreenJournal.h"
#include "app/Screen/ScreenLoading.h"
#include "app/ScreenIntro.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "platform/display/Shape.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/RatingPrompt.h"
#include "support/FreshApp.h"

namespace fs = std::filesystem;

namespace {

// Gives each case a temporary folder with an empty `data` folder inside, and owns at most one
// running application at a time.
struct BootTest : testing::Test {
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  fs::path dir = fs::temp_directory_path() / ("soltarin-boot-" + std::to_string(::getpid()));
  // A fresh runtime and application for each run the case makes.
  std::optional<testsupport::FreshApp> run;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    // The application is ended before the folder it reads and writes is deleted.
    run.reset();
    fs::remove_all(dir);
  }
  // Ends the previous run before building the next. The returned host belongs to the new run, so
  // references from an earlier call are no longer valid.
  platform::HeadlessHost& freshHost(int width, int height) {
    run.reset();
    return run.emplace().host(width, height);
  }
  // Sizes the stage from the named profile, so the name must be one that byName() knows.
  platform::HeadlessHost& hostFor(const std::string& device) {
    auto p = platform::DeviceProfile::byName(device);
    return freshHost(p->stageWidth(), p->stageHeight());
  }
  // `installed` picks the build's folder with its full Assets; otherwise the program looks in the
  // temporary folder, which has no Assets unless the case copies them there. The data folder is
  // the temporary one either way, so records never reach the build.
  std::shared_ptr<app::Main> boot(platform::HeadlessHost& host, const std::string& device,
                                  bool installed = false) {
    platform::LaunchOptions o;
    o.device = device;
    o.appDir = installed ? std::string(SOLTARIN_BINARY_DIR) : dir.string();
    o.dataDir = (dir / "data").string();
    std::string error;
    EXPECT_TRUE(app::Launcher::configure(o, error)) << error;
    return app::Launcher::start(host);
  }
  // Frames until `done`, letting the file loads finish on their workers meanwhile.
  static bool runUntil(platform::HeadlessHost& host, const std::function<bool()>& done,
                       int frames = 2000) {
    // The condition is tested before each pass, so one that already holds steps no frame. The
    // short wait gives the workers real time, which stepping simulated frames alone would not.
    for (int i = 0; i < frames && !done(); ++i) {
      platform::RunLoop::main().waitForWork(0.002);
      host.step();
    }
    // Asked once more, so that a condition met by the very last frame still counts.
    return done();
  }
};

}  // namespace

TEST_F(BootTest, MissingCatalogueEndsOnAnErrorScreenNamingIt) {
  auto& host = freshHost(450, 974);
  auto main = boot(host, "windows");
  auto engine = main->engine();
  ASSERT_TRUE(runUntil(host, [&] { return !engine->missingAssets().empty(); }));
  EXPECT_EQ(engine->missingAssets(), std::vector<std::string>{"Assets/Assets.xml"});
  bool shown = false;
  // The screen is looked for by type and must also be visible, since being a child of the engine
  // does not mean it is shown.
  for (auto& c : engine->children())
    if (auto* e = dynamic_cast<app::ScreenError*>(c.get()); e && e->visible()) shown = true;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(engine->running());
}

TEST_F(BootTest, DesktopWindowSplashFitAndTheMainMenu) {
  auto* host = &hostFor("windows");
  host->setScreenResolution(1920, 1080);
  auto main = boot(*host, "windows", true);
  host->step();  // on the stage at once: the window and the splash are fitted
  auto b = host->windowBounds();
  EXPECT_EQ(b.width, 466);
  EXPECT_EQ(b.height, 1013);
  // Centred across the screen: (1920 - 466) / 2 = 727.
  EXPECT_EQ(b.x, (1920 - 466) / 2);
  EXPECT_EQ(b.y, 5);
  auto engine = main->engine();
  auto* splash = engine->getChildAt(0);
  EXPECT_NEAR(splash->scaleY(), 675.0 / 974, 1e-9);
  // The splash stays 1 s, fades for 0.5 s; the main menu follows once the files are in.
  host->advance(1.4);
  // 1.4 s is still within the 1.5 s of stay and fade, so the splash has to be there.
  EXPECT_TRUE(engine->contains(splash));
  ASSERT_TRUE(runUntil(*host, [&] { return engine->running(); })) << engine->missingAssets().size();
  EXPECT_FALSE(engine->contains(splash));
  EXPECT_TRUE(app::ScreenIntro::instance().visible());
  // The data folder was empty, so this counts as the first run, and the start-up itself writes the
  // status record.
  EXPECT_TRUE(app::ApplicationManager::instance().firstRun);
  EXPECT_TRUE(fs::exists(dir / "data" / "AppStatus.json"));
}

// The tablet row works out as follows: 640 * 2048 / 960 is 1365.33, and over 1536 that gives a
// horizontal scale of 0.889. The splash is then 568.89 of 640 wide, which leaves 35.56 on each
// side as its x.
TEST_F(BootTest, PhoneAndTabletSplashFits) {
  struct Row {
    const char* device;
    double sx, sy, x, y;
  } rows[] = {
      {"android", 1, 0.84375, 0, 75},
      {"tablet", 640.0 * (2048.0 / 960) / 1536, 1.0,
       (640 - 640 * (640.0 * (2048.0 / 960) / 1536)) / 2, 0},
  };
  for (auto& r : rows) {
    auto* host = &hostFor(r.device);
    auto main = boot(*host, r.device, true);
    host->step();
    auto* splash = main->engine()->getChildAt(0);
    EXPECT_NEAR(splash->scaleX(), r.sx, 1e-9) << r.device;
    EXPECT_NEAR(splash->scaleY(), r.sy, 1e-9) << r.device;
    EXPECT_NEAR(splash->x(), r.x, 1e-6) << r.device;
    EXPECT_NEAR(splash->y(), r.y, 1e-6) << r.device;
  }
}

TEST_F(BootTest, NotchSqueezesTheRootBetweenBarsAndIosHasNoCloseButton) {
  auto* host = &hostFor("ios-notch");
  auto main = boot(*host, "ios-notch", true);
  auto engine = main->engine();
  ASSERT_TRUE(runUntil(*host, [&] { return engine->running(); }));
  // The height of 960 is shared out as 40 for the upper bar, 868 for the root and 52 for the lower
  // bar, so the root is scaled by 868 / 960 and starts at y 40.
  EXPECT_NEAR(engine->scaleY(), 868.0 / 960, 1e-9);
  EXPECT_EQ(engine->y(), 40);
  int bars = 0;
  for (auto& c : host->stage().children())
    if (dynamic_cast<platform::Shape*>(c.get())) {
      // Other shapes may lie on the stage, so a bar is known by its place: 0 to 40, or 908 to 960,
      // where 908 is 40 + 868.
      auto r = c->getBounds(nullptr);
      if ((r.y == 0 && r.height == 40) || (r.y == 908 && r.height == 52)) ++bars;
    }
  EXPECT_EQ(bars, 2);
  EXPECT_EQ(app::ScreenIntro::instance().getChildByName("btnClose"), nullptr);
  for (auto& c : app::ScreenIntro::instance().children())
    EXPECT_EQ(
        dynamic_cast<platform::MovieClip*>(c.get()) &&
            c.get() == larkmoss::tools::AssetLoader::getInstance().getSwf("CloseButton").get(),
        false);
}

TEST_F(BootTest, CloseButtonOnAndroidEndsTheProgram) {
  auto* host = &hostFor("android");
  auto main = boot(*host, "android", true);
  auto engine = main->engine();
  ASSERT_TRUE(runUntil(*host, [&] { return engine->running(); }));
  auto close = larkmoss::tools::AssetLoader::getInstance().getSwf("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->x(), 0);
  // The clip has to sit inside the intro menu, not on the engine, so it comes and goes with that
  // screen.
  EXPECT_EQ(close->parent(), &app::ScreenIntro::instance());
  auto r = close->getChildByName("btnClose")->getBounds(nullptr);
  host->tap(r.x + r.width / 2, r.y + r.height / 2);
  EXPECT_TRUE(platform::NativeApplication::instance().exitRequested());
}

TEST_F(BootTest, FrenchRunsFromItsOwnCatalogueWhenTheSettingsOfferIt) {
  auto* host = &hostFor("android");
  platform::LaunchOptions o;
  o.device = "android";
  o.appDir = SOLTARIN_BINARY_DIR;
  o.dataDir = (dir / "data").string();
  o.locale = "fr";
  std::string error;
  ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
  // Set before start(), so that the start-up finds French on offer.
  ASSERT_TRUE(app::Settings::loadFromText(R"({"supportedLocales": ["en", "fr"]})"));
  auto main = app::Launcher::start(*host);
  auto engine = main->engine();
  ASSERT_TRUE(runUntil(*host, [&] { return engine->running(); }));
  EXPECT_EQ(app::StringsManager::instance().currentLocale, "fr");
  EXPECT_NE(app::_("RATE_NOW"), std::optional<std::string>("Rate Now"));
  // The settings are shared by the whole process and would carry the added locale into later
  // cases.
  app::Settings::resetToDefaults();
}

TEST_F(BootTest, OffDesktopTheQualityFollowsActivation) {
  struct Row {
    const char* device;
    platform::StageQuality background;
  } rows[] = {{"android", platform::StageQuality::Medium},
              {"windows", platform::StageQuality::Low}};
  for (auto& r : rows) {
    auto* host = &hostFor(r.device);
    auto main = boot(*host, r.device, true);
    host->step();
    auto& app = platform::NativeApplication::instance();
    EXPECT_EQ(host->stage().quality(), platform::StageQuality::Low) << r.device;
    app.setActive(false);
    // Going inactive raises the quality to Medium on Android and leaves it at Low on Windows. The
    // change is expected within the setActive() call, as no frame is stepped in between.
    EXPECT_EQ(host->stage().quality(), r.background) << r.device;
    app.setActive(true);
    EXPECT_EQ(host->stage().quality(), platform::StageQuality::Low) << r.device;
    // Lets go of the application before the next turn's hostFor() takes down the runtime under it.
    main.reset();
  }
}

namespace {
// The installation of the build, copied so that files can be taken out of it.
void copyInstallation(const fs::path& to) {
  fs::copy(fs::path(SOLTARIN_BINARY_DIR) / "Assets", to / "Assets", fs::copy_options::recursive);
}
// Resumes one character after each hit, so overlapping hits count as well: "aaa" holds "aa" twice.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}
}  // namespace

// The error screen was shown, but a run without a window ended with status 0 and said nothing.
TEST_F(BootTest, ADamagedInstallationEndsAHeadlessRunWithAStatusNamingTheFiles) {
  copyInstallation(dir);
  fs::remove(dir / "Assets" / "Card-07.jpg");
  // One picture is gone and this one is present but cannot be decoded, so both kinds of failure
  // have to be reported.
  std::ofstream(dir / "Assets" / "Card-12.jpg") << "not a picture";
  auto* host = &hostFor("linux");
  auto main = boot(*host, "linux");
  std::string message;
  // The start-up is given the time it needs, however short the script was.
  EXPECT_EQ(app::Launcher::headlessExitStatus(*host, *main, message),
            app::Launcher::EXIT_CANNOT_START);
  EXPECT_NE(message.find("Assets/Card-07.jpg"), std::string::npos) << message;
  EXPECT_NE(message.find("Assets/Card-12.jpg"), std::string::npos) << message;
  // Exactly two paths: neither file is named twice and no intact file is blamed with them.
  EXPECT_EQ(count(message, "Assets/"), 2) << message;
  EXPECT_FALSE(main->engine()->running());

  // A whole installation: status 0 and nothing to say.
  main.reset();
  auto* host2 = &hostFor("linux");
  auto whole = boot(*host2, "linux", true);
  message.clear();
  EXPECT_EQ(app::Launcher::headlessExitStatus(*host2, *whole, message), 0);
  // runUntil() was not called, so the engine can be running only because headlessExitStatus()
  // drove the start-up to its end.
  EXPECT_TRUE(whole->engine()->running());
  EXPECT_EQ(message, "");
}

// A record in the data folder that exists but cannot be read: the user is told once, in the
// window's dialog or on the error output of a run without one, and the record stays as it was.
TEST_F(BootTest, AnUnreadableRecordIsToldOnceAndLeftAsItWas) {
  const fs::path record = dir / "data" / "AppStatus.json";
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    // The second turn finds the pipe of the first, and mkfifo() fails on a name that exists.
    fs::remove_all(record);
    // A named pipe exists but is no regular file to load from. Permission bits would not do,
    // because they do not stop a test run as root.
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    auto* host = &hostFor("windows");
    platform::LaunchOptions o;
    o.device = "windows";
    o.appDir = SOLTARIN_BINARY_DIR;
    o.dataDir = (dir / "data").string();
    o.headless = headless;
    std::string error;
    ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
    testing::internal::CaptureStderr();
    auto main = app::Launcher::start(*host);
    auto engine = main->engine();
    bool started = runUntil(*host, [&] { return engine->running(); });
    // The capture ends before `started` is checked, so a failed start does not leave the error
    // output redirected.
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    auto& am = app::ApplicationManager::instance();
    EXPECT_TRUE(am.recordUnreadable());
    // Saving has to be refused, or this run's state would take the place of a record that was
    // never read.
    EXPECT_FALSE(am.saveAppStatus());
    const int alerts = larkmoss::tools::AlertManager::instance().openAlerts();
    if (headless) {
      EXPECT_EQ(alerts, 0);
      EXPECT_EQ(count(said, "soltarin: Your journal cannot be read"), 1) << said;
      EXPECT_NE(said.find(record.string()), std::string::npos) << said;
    } else {
      EXPECT_EQ(alerts, 1);
      EXPECT_EQ(count(said, "Your journal"), 0) << said;
    }
    EXPECT_TRUE(fs::is_fifo(record));
    main.reset();
  }
}

TEST_F(BootTest, TheRatingPromptIsOfferedOnlyWhereAStorePageCanBeOpened) {
  for (const auto& [device, store] : std::vector<std::pair<std::string, bool>>{
           {"android", true}, {"ios", true}, {"windows", false}, {"linux", false}}) {
    bool asked = false;
    // The prompt waits for the third launch, each on the device's own data folder.
    for (int launch = 1; launch <= 3; ++launch) {
      auto& host = hostFor(device);
      platform::LaunchOptions o;
      o.device = device;
      o.appDir = SOLTARIN_BINARY_DIR;
      // One folder per device, kept over its three launches, so launches add up for a device but
      // not from one device to the next.
      o.dataDir = (dir / ("data-" + device)).string();
      std::string error;
      ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
      auto main = app::Launcher::start(host);
      auto engine = main->engine();
      ASSERT_TRUE(runUntil(host, [&] { return engine->running(); })) << device;
      const platform::RatingPrompt* prompt = engine->ratingPrompt();
      EXPECT_EQ(prompt != nullptr, store) << device;
      // Overwritten at each launch, so after the loop it tells about the third one. Without a
      // prompt it is false, which is what the devices without a store page expect.
      asked = prompt && prompt->dialog() && prompt->dialog()->isOpen();
      if (launch < 3) {
        EXPECT_FALSE(asked) << device << " launch " << launch;
      }
    }
    EXPECT_EQ(asked, store) << device;
  }
}

// A later run's menu is drawn before anything it does not show: the other screens, the
// thumbnails and their check against the faces, their store and the maker's message all wait
// for its first frame, or for a button pressed before it.
TEST_F(BootTest, WhatTheMenuDoesNotShowWaitsForItsFirstFrame) {
  // The three ways to release the waiting work: a drawn frame, enough stepped frames without
  // drawing, or a button pressed before either.
  enum class Then { FrameDrawn, HalfASecondUndrawn, BrowsePressed };
  for (Then then : {Then::FrameDrawn, Then::HalfASecondUndrawn, Then::BrowsePressed}) {
    SCOPED_TRACE(int(then));
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    // A record that is already there makes this a later run; on an empty folder it would be a
    // first run.
    std::ofstream(dir / "data" / "AppStatus.json")
        << R"({"journalEntries":[],"lastUsedEmail":"","lastUsedFrom":"",)"
           R"("lastServerMessageDate":null})";
    auto& host = hostFor("linux");
    platform::LaunchOptions o;
    o.appDir = SOLTARIN_BINARY_DIR;
    o.dataDir = (dir / "data").string();
    // Nothing listens there: the request is only asked for.
    o.server = "http://127.0.0.1:9/";
    std::string error;
    ASSERT_TRUE(app::Launcher::configure(o, error)) << error;
    auto main = app::Launcher::start(host);
    auto engine = main->engine();
    ASSERT_TRUE(runUntil(host, [&] { return engine->running(); }));
    ASSERT_FALSE(app::ApplicationManager::instance().firstRun);
    // The message's manager is made when the message is asked for.
    auto asked = [] { return larkmoss::tools::NotificationsManager::exists(); };
    // exists() has to come first, because instance() would create the factory and spoil the check.
    auto thumbnails = [] {
      return app::ThumbnailsFactory::exists() &&
             app::ThumbnailsFactory::instance().getThumbnail(1) != nullptr;
    };
    // A step moves time on but draws nothing, so none of the waiting work may have begun.
    host.step();
    EXPECT_FALSE(app::ScreenBrowseCards::exists());
    EXPECT_FALSE(app::ScreenJournal::exists());
    EXPECT_FALSE(thumbnails());
    EXPECT_FALSE(asked());

    if (then == Then::FrameDrawn) {
      host.renderFrame();
      host.step();
    } else if (then == Then::HalfASecondUndrawn) {
      host.advanceFrames(int(platform::Host::SETTLED_FRAMES));
    } else {
      auto browse = app::ScreenIntro::instance().mainGroup()->getChildByName("btnBrowse");
      ASSERT_NE(browse, nullptr);
      auto r = browse->getBounds(nullptr);
      host.tap(r.x + r.width / 2, r.y + r.height / 2);
      // One second is ample for the button's 0.2 s delay and the opening of its screen.
      host.advance(1);
    }
    ASSERT_TRUE(app::ScreenBrowseCards::exists());
    EXPECT_EQ(app::ScreenBrowseCards::instance().parent(), engine.get());
    EXPECT_EQ(app::ScreenJournal::instance().parent(), engine.get());
    EXPECT_TRUE(thumbnails());
    EXPECT_TRUE(asked());
    // A press before the first frame must not be lost: the browse screen is built in time and then
    // shown.
    if (then == Then::BrowsePressed) {
      EXPECT_TRUE(app::ScreenBrowseCards::instance().visible());
    }
  }
}
