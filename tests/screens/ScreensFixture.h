#pragma once

#include "support/FreshApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Interface/Overlay.h"
#include "app/Screen/ScreenAbout.h"
#include "app/Screen/ScreenBrowseCards.h"
#include "app/Screen/ScreenDrawCard.h"
#include "app/Screen/ScreenJournal.h"
#include "app/ScreenIntro.h"
#include "app/oEngine.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/DeviceEnvironment.h"
#include "app/Tools/StringsManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/native/DeviceProfile.h"
#include "platform/net/UrlOpener.h"
#include "support/HostHelpers.h"

// Every case starts on a fresh runtime and application, loads the generated catalogue's "Boot"
// phase as start-up does, and stacks the main menu, the reading screen, the browse screen, the
// about screen and the journal screen in a root container, main menu shown, on a headless host
// of the device's screen.
// Four screens whose stretch of the design space differs on the two axes, for cases run on
// each; a case's name is the profile's without its dash.
inline auto stretchedProfiles() {
  return testing::Values("linux", "android", "tablet", "ios-notch");
}
inline std::string profileCaseName(const testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  std::erase(name, '-');
  return name;
}

class ScreensFixture : public testing::Test {
 protected:
  void SetUp() override {
    _app.emplace();
    platform::UrlOpener::setHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    _root.reset();
    _app.reset();
  }

  // Boots to the main menu on `profile`; false when the catalogue did not load.
  bool boot(const std::string& profile = "windows") {
    auto p = platform::DeviceProfile::byName(profile);
    platform::DeviceProfile::setCurrent(*p);
    app::ApplicationManager::setEnvironment(std::make_shared<app::DeviceEnvironment>());
    _host = &_app->host(p->stageWidth(), p->stageHeight());
    _host->setBackKeyExits(p->backKey);
    larkmoss::tools::NativeServicesManager::instance().initNativeServices(&_host->stage());
    auto& application = app::ApplicationManager::instance();
    application.initialWidth = 640;
    application.initialHeight = 960;
    application.stage = _host->stagePtr();
    if (fitScreen) _fitToScreen(*p);

    platform::AppPaths::shared().setApplicationFolder(SOLTARIN_BINARY_DIR);
    auto& loader = larkmoss::tools::AssetLoader::getInstance();
    bool listed = false, loaded = false;
    loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
    for (int i = 0; i < 500 && !listed; ++i) _host->step();
    if (!listed || loader.errorsOccurred) return false;
    loader.loadForPhase(
        "Boot", [&] { loaded = true; }, nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000 && !loaded; ++i) _host->step();
    if (!loaded) return false;

    auto& strings = app::StringsManager::instance();
    strings.overrideStrings(strings.currentLocale);
    app::CardsFactory::instance().updateListOfCards();
    app::ThumbnailsFactory::instance().generateThumbnails();
    _root = platform::Sprite::create();
    if (fitScreen && p->notch) {
      _root->setScaleY(application.YScale);
      _root->setY(application.safeTopMargin);
    }
    _host->stage().addChild(_root);
    app::ScreenIntro::instance().addToContainer(_root, true);
    app::ScreenDrawCard::instance().addToContainer(_root, false);
    app::ScreenBrowseCards::instance().addToContainer(_root, false);
    app::ScreenAbout::instance().addToContainer(_root, false);
    app::ScreenJournal::instance().addToContainer(_root, false);
    app::oEngine::connectMainMenu();
    _host->step();
    return true;
  }

  platform::HeadlessHost& host() { return *_host; }
  const std::shared_ptr<platform::Sprite>& root() const { return _root; }

  // Set before boot: the scaling fields are those start-up computes for the profile's screen
  // (else the design space is taken as square), and a display with a notch squeezes the root
  // container between its margins.
  bool fitScreen = false;

  void shot(const std::string& name) { testsupport::shot(host(), name); }

  // The middle of an object as it shows on the stage.
  static platform::Point centreOf(const platform::DisplayObject& o) {
    auto r = o.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  // Shows the hidden toolbar with a tap on empty space, waits for its fade-in, then presses
  // the named button.
  void pressToolbarButton(const std::string& name, double tapX = 320, double tapY = 900) {
    auto& overlay = app::Overlay::instance();
    if (!overlay.visible()) {
      host().tap(tapX, tapY);
      host().advance(0.3);
    }
    ASSERT_TRUE(overlay.visible()) << "toolbar not shown for " << name;
    auto b = overlay.button(name);
    ASSERT_TRUE(b && b->visible()) << name << " not shown";
    host().tap(centreOf(*b).x, centreOf(*b).y);
  }

  // The names of the toolbar's buttons that show.
  static std::vector<std::string> shownButtons() {
    std::vector<std::string> shown;
    for (const char* name : {"btnHome", "btnFlip", "btnWeb", "btnShare", "btnFacebook",
                             "btnTwitter", "btnEmail", "btnSend", "btnJournal", "btnMoreApps"}) {
      auto b = app::Overlay::instance().button(name);
      if (b && b->visible()) shown.push_back(name);
    }
    return shown;
  }

  // Addresses handed to the browser.
  std::vector<std::string> opened;

 private:
  void _fitToScreen(const platform::DeviceProfile& pProfile) {
    auto& am = app::ApplicationManager::instance();
    am.screenWidth = _host->frameWidth();
    am.screenHeight = _host->frameHeight();
    am.YScale = 960.0 * (double(am.screenWidth) / 640) / am.screenHeight;
    am.safeTopMargin = pProfile.notch ? 40 : 0;
    am.safeBottomMargin = pProfile.notch ? 52 : 0;
    am.appScreenZoneHeight = 960 - am.safeTopMargin - am.safeBottomMargin;
    const int zone = int(am.screenHeight * (am.appScreenZoneHeight / 960.0));
    am.deckScaleX = 1;
    am.deckScaleY = 960.0 * (am.screenWidth / 640.0) / zone;
    if (am.deckScaleY > 1) {
      am.deckScaleX = 640.0 * (zone / 960.0) / am.screenWidth;
      am.deckScaleY = 1;
    }
    if (pProfile.notch) am.YScale = am.appScreenZoneHeight / 960.0;
  }

  std::optional<testsupport::FreshApp> _app;
  platform::HeadlessHost* _host = nullptr;
  std::shared_ptr<platform::Sprite> _root;
};
