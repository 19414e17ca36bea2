/*
 * Gives menu tests a headless application in which they can place layouts, tap on objects and take
 * pictures. The first call of host builds everything that depends on the device: profile, screen,
 * native services and a root sprite on the stage. Later calls return the same host and ignore
 * their arguments. Tapping, pictures and stage access go through host as well, so any of them can
 * be that first call.
 */
#pragma once

#include "support/AppAssets.h"
#include "support/FreshApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/DeviceProfile.h"
#include "support/HostHelpers.h"

// Every case starts on a fresh runtime and application, on the device profile it asks for,
// with a headless host of that device's screen.
class MenuFixture : public testing::Test {
 public:
  void SetUp() override {
    _root.reset();
    _app.emplace();
  }
  void TearDown() override {
    // The sprite is released before the application it was used in, the same order in which the
    // members would be destroyed.
    _root.reset();
    _app.reset();
  }

  // The first call decides the device; `tweak` may switch its services off.
  platform::HeadlessHost& host(const std::string& profile = "android",
                               const std::function<void(platform::DeviceProfile&)>& tweak = {}) {
    if (!_app->hasHost()) {
      auto p = platform::DeviceProfile::byName(profile);
      // The adjustment comes before the profile is made current, so the host and the native
      // services are set up with the changed version.
      if (tweak) tweak(*p);
      platform::DeviceProfile::setCurrent(*p);
      auto& h = _app->host(p->stageWidth(), p->stageHeight());
      h.setBackKeyExits(p->backKey);
      larkmoss::tools::NativeServicesManager::instance().initNativeServices(&h.stage());
      auto& application = app::ApplicationManager::instance();
      // The design size is the same for each profile; the stage size comes from the device.
      application.initialWidth = 640;
      application.initialHeight = 960;
      _root = platform::Sprite::create();
      h.stage().addChild(_root);
    }
    return _app->host();
  }
  // Uses the default device if no host exists yet, so a test for another profile must call host
  // with its name first.
  platform::Stage& stage() { return host().stage(); }
  // Holds null until host has been called once in the test.
  const std::shared_ptr<platform::Sprite>& root() { return _root; }

  void tapOn(const platform::DisplayObject& o) { testsupport::tapOn(host(), o); }

  void shot(const std::string& name) { testsupport::shot(host(), name); }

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
    // Colours are in ARGB order, and the leading FF makes both pictures fully opaque.
    registerPicture("ButtonIdle", platform::BitmapData::create(420, 96, true, 0xFFE8DCC0));
    registerPicture("ButtonPressed", platform::BitmapData::create(420, 96, true, 0xFF5A3E2B));
  }

 private:
  // Declared before the sprite so that it is destroyed after it.
  std::optional<testsupport::FreshApp> _app;
  std::shared_ptr<platform::Sprite> _root;
};
