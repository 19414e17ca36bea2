#include <string>

#include "ReadingsFixture.h"
#include "larkmoss/ui/IPhoneCarouselScale.h"

using app::ScreenIntro;

namespace {

// A double-click is two taps 80 ms apart at one place: whatever the first tap opens, the second
// never acts on it.
class DoubleClickTest : public ReadingsFixture {
 protected:
  void doubleClick(const platform::DisplayObject& pOn) {
    const platform::Point c = centreOf(pOn);
    host().tap(c.x, c.y);
    host().advance(0.08);
    host().tap(c.x, c.y);
  }
};

TEST_F(DoubleClickTest, OnTheIntroductionItStartsThePickingWithoutPickingACard) {
  ASSERT_TRUE(boot());
  openFromMenu(2);
  host().tap(320, 500);
  host().advance(0.08);
  host().tap(320, 500);
  host().advance(1);
  ASSERT_TRUE(reading().carousel() && reading().carousel()->stage()) << "the picking began";
  for (const auto& slot : reading().slots()) EXPECT_EQ(slot->cardNumber, 0) << slot->slotName;

  // A tap of its own picks as always.
  pick(pickableItem());
  EXPECT_NE(reading().slots()[0]->cardNumber, 0);
}

TEST_F(DoubleClickTest, OnBackInTheReadingsMenuItLandsOnTheMainMenuAndStaysThere) {
  ASSERT_TRUE(boot());
  auto& menu = ScreenIntro::instance();
  int catalogues = 0;
  menu.showAppsCatalogue = [&catalogues] { ++catalogues; };
  tapCentre(*menu.mainButtons().at("btnReading"));
  host().advance(0.5);
  ASSERT_TRUE(menu.readingGroupVisible());
  auto back = menu.readingButtons().at("btnReadingBack");
  doubleClick(*back);
  host().advance(1);
  EXPECT_TRUE(menu.mainGroupVisible());
  EXPECT_EQ(catalogues, 0) << "the second click went through to the main menu";
  EXPECT_TRUE(opened.empty());

  // The main menu answers a tap of its own.
  auto collection = menu.mainButtons().at("btnBuy");
  tapCentre(*collection);
  host().advance(0.5);
  EXPECT_EQ(catalogues, 1);
}

}  // namespace
