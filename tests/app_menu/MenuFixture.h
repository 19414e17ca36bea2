#pragma once

#include "support/AppAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/FixedEnvironment.h"
#include "larkmoss/tools/AssetFile.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/LayoutLoader.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/DialogBox.h"
#include "platform/native/ModalPanel.h"
#include "platform/net/UrlOpener.h"

// Every case starts without singletons or loaded assets, on the device profile it asks for,
// with a headless host of that device's screen.
class MenuFixture : public testing::Test {
 public:
  void SetUp() override { reset(); }
  void TearDown() override {
    platform::ModalPanel::closeAllPanels();
    _root.reset();
    reset();
    _host.reset();
  }

  // The first call decides the device; `tweak` may switch its services off.
  platform::HeadlessHost& host(const std::string& profile = "android",
                               const std::function<void(platform::DeviceProfile&)>& tweak = {}) {
    if (!_host) {
      auto p = platform::DeviceProfile::byName(profile);
      if (tweak) tweak(*p);
      platform::DeviceProfile::setCurrent(*p);
      _host = std::make_unique<platform::HeadlessHost>(p->stageWidth(), p->stageHeight());
      _host->setBackKeyExits(p->backKey);
      larkmoss::tools::NativeServicesManager::instance().initNativeServices(&_host->stage());
      auto& application = app::ApplicationManager::instance();
      application.initialWidth = 640;
      application.initialHeight = 960;
      _root = platform::Sprite::create();
      _host->stage().addChild(_root);
    }
    return *_host;
  }
  platform::Stage& stage() { return host().stage(); }
  const std::shared_ptr<platform::Sprite>& root() { return _root; }

  // Taps the middle of an object as it shows on the stage.
  void tapOn(const platform::DisplayObject& o) {
    auto r = o.getBounds(nullptr);
    host().tap(r.x + r.width / 2, r.y + r.height / 2);
  }

  // With SOLTARIN_SHOTS set, writes the frame there as NAME.png for a person to look at.
  void shot(const std::string& name) {
    const char* dir = std::getenv("SOLTARIN_SHOTS");
    if (!dir || !*dir) return;
    host().snapshot(std::string(dir) + "/" + name + ".png");
  }

  static std::string layoutText(const std::string& name) { return testsupport::layoutText(name); }
  static platform::MovieClipPtr registerLayout(
      const std::string& name, const std::string& xml,
      const std::string& assetsFolder = testsupport::sourceAssets()) {
    return testsupport::registerLayout(name, xml, assetsFolder);
  }
  static void registerPicture(const std::string& name,
                              std::shared_ptr<platform::BitmapData> pixels) {
    testsupport::registerPicture(name, std::move(pixels));
  }

  // Plain button pictures of the layouts' button size: light when idle, dark when pressed.
  static void registerButtonPictures() {
    registerPicture("ButtonIdle", platform::BitmapData::create(420, 96, true, 0xFFE8DCC0));
    registerPicture("ButtonPressed", platform::BitmapData::create(420, 96, true, 0xFF5A3E2B));
  }

 private:
  static void reset() {
    testsupport::resetApplication();
    platform::UrlOpener::setHandler(nullptr);
    platform::AlertDialog::setSurface(nullptr);
    platform::DialogBox::closeAll();
  }

  std::unique_ptr<platform::HeadlessHost> _host;
  std::shared_ptr<platform::Sprite> _root;
};
