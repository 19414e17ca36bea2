#pragma once

#include "support/AppAssets.h"
#include "support/FreshApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cards/CardsFactory.h"
#include "app/Interface/Overlay.h"
#include "app/Tools/ApplicationManager.h"
#include "platform/display/BitmapData.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/DeviceProfile.h"
#include "support/HostHelpers.h"
#include "support/ToolbarScreen.h"

// Every case starts on a fresh runtime and application, on the device profile it asks for, with
// a headless host of the design size whose stage the application knows.
class CardsFixture : public testing::Test {
 protected:
  void SetUp() override { _app.emplace(); }
  void TearDown() override {
    _screen.reset();
    _app.reset();
  }

  // `tweak` changes the profile first (a service switched off, say).
  platform::HeadlessHost& host(const std::string& profile = "linux",
                               const std::function<void(platform::DeviceProfile&)>& tweak = {}) {
    if (!_app->hasHost()) {
      auto device = *platform::DeviceProfile::byName(profile);
      if (tweak) tweak(device);
      platform::DeviceProfile::setCurrent(device);
      auto& h = _app->host(640, 960);
      auto& application = app::ApplicationManager::instance();
      application.initialWidth = 640;
      application.initialHeight = 960;
      application.stage = h.stagePtr();
    }
    return _app->host();
  }
  platform::Stage& stage() { return host().stage(); }
  // The screen the case's cards are on, made on first use above what the stage holds.
  app::Screen& screen() {
    if (!_screen) _screen = testsupport::screenWithToolbar(stage());
    return *_screen;
  }

  bool shot(const std::string& name) { return testsupport::shot(host(), name); }

  // Registers the layout assets/NAME.lyt with its artwork.
  static platform::MovieClipPtr registerLayout(const std::string& name) {
    return testsupport::registerLayout(name, testsupport::layoutText(name));
  }
  static void registerPicture(const std::string& name,
                              std::shared_ptr<platform::BitmapData> pixels) {
    testsupport::registerPicture(name, std::move(pixels));
  }

  // A card picture whose two halves differ, so a turned copy shows.
  static std::shared_ptr<platform::BitmapData> twoTone(uint32_t top, uint32_t bottom,
                                                       int width = 640, int height = 960) {
    auto pixels = platform::BitmapData::create(width, height, false, top);
    pixels->fillRect({0, height / 2.0, double(width), height / 2.0}, bottom);
    return pixels;
  }

  // `paragraphs` paragraphs of about thirty words each.
  static std::string longText(int paragraphs) {
    std::string text;
    for (int i = 0; i < paragraphs; ++i) {
      if (i) text += "<br><br>";
      text += "Paragraph " + std::to_string(i + 1) +
              ": the angels around you ask you to slow down and listen to what your heart "
              "already knows, and to trust the quiet voice that speaks when you are still.";
    }
    return text;
  }

  // A small deck: card 1 with a short text, card 2 with a long one, card 3 with a title too
  // long for its line, card 12, and an about card of one word.
  static void useSmallDeck() {
    auto card = [](int n, const std::string& tmpl, const std::string& text1,
                   const std::string& text3) {
      return "<Card number=\"" + std::to_string(n) + "\" template=\"" + tmpl +
             "\"><Text1><![CDATA[" + text1 + "]]></Text1><Text3><![CDATA[" + text3 +
             "]]></Text3><Text4><![CDATA[I am calm.]]></Text4><Text5><![CDATA[rest, "
             "quiet]]></Text5></Card>";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Cards>";
    xml += card(1, "Blue", "Still Water - Rest a while", "A short text.");
    xml += card(2, "Blue", "Long Road - Keep walking", longText(8));
    xml += card(3, "Red", "The Very Long Title Of A Card That Cannot Possibly Fit - On one line",
                "Short.");
    xml += card(12, "Blue", "Twelve - Upside down", "Short.");
    xml +=
        "<Card number=\"0\"><Text1>ABOUT</Text1><Text2><![CDATA[Hello.]]></Text2></Card></Cards>";
    ASSERT_TRUE(app::CardsFactory::instance().setDeckTexts(xml));
  }

  // The toolbar set up as a card screen sets it up while a card is open.
  void initCardToolbar(app::Overlay::FlipCallback flip,
                       app::Overlay::ButtonCallback home = nullptr) {
    auto& overlay = app::Overlay::instance();
    overlay.initOverlay(
        &stage(), [] { app::Overlay::instance().showOverlay(); },
        home ? home : [](platform::Event*) {}, std::move(flip), nullptr, [](platform::Event*) {},
        [](platform::Event*) {}, [](platform::Event*) {}, nullptr, nullptr, nullptr, false);
    overlay.enableOverlay();
  }

  // Unpremultiplied 0xAARRGGBB at a design point of the last drawn frame.
  uint32_t framePixel(int x, int y) {
    host().renderFrame();
    return host().frame()[size_t(y) * host().frameWidth() + x] | 0xFF000000u;
  }

 private:
  std::optional<testsupport::FreshApp> _app;
  std::shared_ptr<app::Screen> _screen;
};
