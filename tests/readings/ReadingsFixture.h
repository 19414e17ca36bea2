#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "app/Readings/Reading.h"
#include "app/Screen/ScreenDrawCard.h"
#include "larkmoss/tools/MathTools.h"
#include "platform/events/KeyboardEvent.h"
#include "screens/ScreensFixture.h"

// Readings on the booted application: the reading screen opened from the main menu, cards
// picked with taps on the carousel as a user would, and the toolbar as it shows.
class ReadingsFixture : public ScreensFixture {
 protected:
  void TearDown() override {
    larkmoss::tools::MathTools::setRandomSource(nullptr);
    ScreensFixture::TearDown();
  }

  // Boots with a fixed deal and a fixed save time, so that every run plays the same cards.
  bool boot(const std::string& profile = "windows") {
    larkmoss::tools::MathTools::seed(424242);
    if (!ScreensFixture::boot(profile)) return false;
    screen().clock = [] { return 1420104600000.0; };
    return true;
  }

  app::ScreenDrawCard& screen() { return app::ScreenDrawCard::instance(); }
  app::Reading& reading() { return *screen().currentReading(); }

  // "READINGS", then the reading button of the type, then the 0.5 s before the reading starts.
  void openFromMenu(int type) {
    auto& menu = app::ScreenIntro::instance();
    tapCentre(*menu.mainButtons().at("btnReading"));
    host().advance(0.25);
    auto button = menu.readingButtons().find("btnReading" + std::to_string(type));
    ASSERT_NE(button, menu.readingButtons().end()) << type;
    tapCentre(*button->second);
    host().advance(0.55);
  }

  void tapCentre(const platform::DisplayObject& o) {
    auto c = centreOf(o);
    host().tap(c.x, c.y);
  }

  // The 1-based number of the untaken item nearest the middle of the screen.
  int pickableItem() { return pickableItem(reading()); }
  static int pickableItem(const app::Reading& pReading) {
    int best = 0;
    double distance = 1e9;
    const auto& items = pReading.cards();
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i]->visible() || items[i]->alpha() != 1) continue;
      double d = std::abs(centreOf(*items[i]).x - 320);
      if (d < distance) distance = d, best = int(i) + 1;
    }
    return best;
  }

  // Taps item `n` of the carousel and waits for its card to arrive; returns the card under it.
  int32_t pick(int n) {
    const int32_t card = reading().cardsNumbers()[size_t(n) - 1];
    tapCentre(*reading().cards()[size_t(n) - 1]);
    host().advance(0.6);
    return card;
  }

  // The text the information line shows.
  std::string info() { return reading().infoText()->text(); }

  // The toolbar's buttons as a tap would show them.
  std::vector<std::string> toolbar() {
    app::Overlay::instance().showOverlay();
    return shownButtons();
  }

  void key(uint32_t code) { host().keyDown(code); }
};
