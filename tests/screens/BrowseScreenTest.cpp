#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/Cards/Card.h"
#include "platform/events/KeyboardEvent.h"

using app::Card;
using app::Overlay;
using app::ScreenBrowseCards;
using app::ScreenIntro;

namespace {

class BrowseScreenTest : public ScreensFixture {
 protected:
  ScreenBrowseCards& browse() { return ScreenBrowseCards::instance(); }
  double stripX() { return browse().thumbnails()->x(); }
  const app::CardThumbnailPtr& item(int n) { return browse().cards()[size_t(n) - 1]; }
  // An item's centre in carousel coordinates, as the arrows and the scale see it.
  double itemCentre(int n) { return item(n)->x() + stripX(); }

  // The main menu's "BROWSE" button, and the 0.2 s it waits.
  void openFromMenu() {
    auto& menu = ScreenIntro::instance();
    auto button = menu.mainButtons().at("btnBrowse");
    host().tap(centreOf(*button).x, centreOf(*button).y);
    host().advance(0.25);
  }

  // Drags the strip by `dx`, holds still until its speed has gone, lets go and waits for rest.
  void dragStrip(double dx) {
    const double y = 530;
    host().pointerDown(320, y);
    host().step();
    const int moves = 20;
    for (int i = 1; i <= moves; ++i) {
      host().pointerMove(320 + dx * i / moves, y);
      host().step();
    }
    host().advanceFrames(40);
    host().pointerUp(320 + dx, y);
    host().advance(3);
  }

  // Press and release on a design point; the time of the tap starts at the release.
  void tapAt(double x, double y) {
    host().pointerDown(x, y);
    host().step();
    host().pointerUp(x, y);
    _sinceTap = 0;
  }
  // Runs frames until `seconds` have passed since the last tapAt.
  void until(double seconds) {
    while (_sinceTap * platform::Host::FRAME_SECONDS < seconds - 1e-9) {
      host().step();
      ++_sinceTap;
    }
  }

  // Brings card 5 near the middle and opens it; returns once its zoom has ended.
  void openCardFive() {
    dragStrip(320 - itemCentre(5));
    auto c = centreOf(*item(5));
    tapAt(c.x, c.y);
    until(1.3);
    ASSERT_TRUE(browse().card());
  }

  int _sinceTap = 0;
};

TEST_F(BrowseScreenTest, OpensOnTheWholeDeckInOrderWithCardOneCentredAndLarge) {
  ASSERT_TRUE(boot());
  openFromMenu();
  auto& screen = browse();
  EXPECT_TRUE(screen.visible());
  EXPECT_FALSE(ScreenIntro::instance().visible());

  // The stored thumbnails themselves, cards 1 to 44 in strip order, each with the hand cursor.
  const auto& strip = screen.thumbnails()->children();
  ASSERT_EQ(strip.size(), 44u);
  for (int n = 1; n <= 44; ++n) {
    EXPECT_EQ(strip[size_t(n) - 1], app::ThumbnailsFactory::instance().getThumbnail(n)) << n;
    EXPECT_TRUE(item(n)->visible()) << n;
    EXPECT_TRUE(item(n)->buttonMode()) << n;
  }
  ASSERT_TRUE(screen.carousel()->started());
  EXPECT_EQ(screen.carousel()->y(), 530);
  EXPECT_EQ(stripX(), 0);
  EXPECT_EQ(item(1)->x(), 320);
  EXPECT_DOUBLE_EQ(item(1)->scaleX(), 1.6);

  // Every item on the canvas is scaled by its centre's distance from the nearer side, 1 per
  // 300 units from 0.65 up to 1.6, and sits 10 units from its neighbour, edge to edge.
  int onCanvas = 0;
  for (int n = 1; n <= 44; ++n) {
    double p = std::trunc(itemCentre(n));
    if (p > 640 + item(n)->width() / 2) break;
    double d = p > 320 ? 640 - p : p;
    EXPECT_NEAR(item(n)->scaleX(), std::clamp(0.65 + d / 300, 0.65, 1.6), 1e-3) << n;
    EXPECT_EQ(item(n)->scaleY(), item(n)->scaleX()) << n;
    if (n > 1) {
      EXPECT_NEAR(item(n)->x() - item(n)->width() / 2,
                  item(n - 1)->x() + item(n - 1)->width() / 2 + 10, 1e-9)
          << n;
    }
    ++onCanvas;
  }
  EXPECT_GE(onCanvas, 2);
  EXPECT_DOUBLE_EQ(item(2)->scaleX(), 0.65 + (640 - std::trunc(itemCentre(2))) / 300);

  // Instructions in the layout's text field's place, which is gone; arrows as the strip lies.
  const auto& layout = screen.interfaceLayout();
  EXPECT_EQ(layout->parent(), &screen);
  EXPECT_EQ(layout->childAt(1), screen.instructions());
  EXPECT_EQ(layout->getChildByName("txtIntro"), nullptr);
  EXPECT_EQ(screen.instructions()->text(),
            "Drag the cards horizontally\nto browse them.\nClick on a card to read it.");
  EXPECT_FALSE(screen.leftArrow()->visible());
  EXPECT_TRUE(screen.rightArrow()->visible());

  // The toolbar waits for a tap and then offers home alone.
  EXPECT_FALSE(Overlay::instance().visible());
  host().tap(320, 900);
  host().advance(0.3);
  EXPECT_EQ(shownButtons(), std::vector<std::string>{"btnHome"});
  shot("browse-strip");
}

TEST_F(BrowseScreenTest, ArrowsFollowTheStripAndTheRightOneGlidesItToItsEnd) {
  ASSERT_TRUE(boot());
  browse().showScreen();
  auto& screen = browse();
  dragStrip(-200);
  EXPECT_NEAR(stripX(), -200, 1);
  EXPECT_TRUE(screen.leftArrow()->visible());
  EXPECT_TRUE(screen.rightArrow()->visible());

  // Each press glides the strip on; at the end it springs back and the right arrow goes.
  int presses = 0;
  double previous = stripX();
  double furthest = stripX();
  while (screen.rightArrow()->visible() && presses < 200) {
    auto c = centreOf(*screen.rightArrow());
    host().tap(c.x, c.y);
    ++presses;
    EXPECT_FALSE(Overlay::instance().visible()) << "an arrow hides the toolbar";
    for (int i = 0; i < 60; ++i) {
      host().step();
      furthest = std::min(furthest, stripX());
    }
    if (screen.rightArrow()->visible()) {
      EXPECT_LT(stripX(), previous) << presses;
    }
    previous = stripX();
  }
  host().advance(3);
  EXPECT_GT(presses, 5);
  const double end = 640 - screen.carousel()->totalWidth();
  EXPECT_LT(furthest, end) << "the last glide overshoots the end";
  EXPECT_GE(stripX(), end - 0.05);
  EXPECT_LE(stripX(), end + 80);
  EXPECT_FALSE(screen.rightArrow()->visible());
  EXPECT_TRUE(screen.leftArrow()->visible());
  EXPECT_FALSE(screen.card()) << "an arrow opens no card";
}

TEST_F(BrowseScreenTest, TappingCardFiveGrowsItFromItsThumbnailToTheCentre) {
  ASSERT_TRUE(boot());
  browse().showScreen();
  auto& screen = browse();
  auto& overlay = Overlay::instance();
  dragStrip(320 - itemCentre(5));
  const double restX = stripX();
  ASSERT_LT(std::abs(itemCentre(5) - 320), 120);

  auto c = centreOf(*item(5));
  tapAt(c.x, c.y);
  // At once: toolbar off, strip stopped with card 5 alone, background beneath, layout fading.
  EXPECT_FALSE(overlay.isEnabled);
  EXPECT_FALSE(screen.carousel()->started());
  for (int n = 1; n <= 44; ++n) EXPECT_EQ(item(n)->visible(), n == 5) << n;
  EXPECT_EQ(screen.getChildIndex(screen.emptyBackground().get()), 0);
  EXPECT_TRUE(screen.emptyBackground()->visible());
  until(0.1);
  EXPECT_NEAR(screen.interfaceLayout()->alpha(), 0.5, 0.02) << "linear fade over 0.2 s";
  until(0.3 - 1.0 / 60);
  EXPECT_FALSE(screen.card()) << "nothing before 0.3 s";
  EXPECT_FALSE(screen.interfaceLayout()->visible());
  EXPECT_EQ(screen.carousel()->parent(), &screen);

  // 0.3 s: the card replaces its thumbnail, at its place and size.
  until(0.3 + 1.0 / 60);
  const app::CardPtr card = screen.card();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->number, 5);
  EXPECT_EQ(app::CardsFactory::instance().lastDrawnCard, 5);
  ASSERT_TRUE(card->cardFront);
  EXPECT_EQ(card->cardFront->picture->bitmapData(),
            larkmoss::tools::AssetLoader::getInstance().getBitmap("Card-5"));
  EXPECT_EQ(card->parent(), &screen);
  EXPECT_EQ(screen.carousel()->parent(), nullptr);
  EXPECT_EQ(screen.interfaceLayout()->parent(), nullptr);
  EXPECT_EQ(screen.interfaceLayout()->alpha(), 1);
  EXPECT_TRUE(screen.interfaceLayout()->visible());
  const double fromX = item(5)->x() + restX, fromY = 530, fromScale = item(5)->width() / 640;
  until(0.4 - 1.0 / 60);
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_DOUBLE_EQ(card->x(), fromX);
  EXPECT_DOUBLE_EQ(card->y(), fromY);
  EXPECT_NEAR(card->width(), item(5)->width(), 1e-9);
  EXPECT_DOUBLE_EQ(card->scaleY(), card->scaleX());
  EXPECT_TRUE(overlay.isEnabled);
  shot("browse-card5-replaces-thumbnail");

  // 0.4 s: the zoom starts, and the card counts as on show.
  until(0.4 + 1.0 / 60);
  EXPECT_EQ(card->state, Card::STATE_FRONT_SHOWN);
  EXPECT_GT(card->scaleX(), fromScale);
  EXPECT_LT(card->scaleX(), fromScale + 0.1);
  until(0.7);
  shot("browse-card5-zooming");
  until(1.15 - 1.0 / 60);
  EXPECT_LT(card->scaleX(), 1);
  EXPECT_GT(card->scaleX(), 0.99);
  until(1.15 + 1.0 / 60);
  EXPECT_EQ(card->x(), 320);
  EXPECT_EQ(card->y(), 480);
  EXPECT_EQ(card->scaleX(), 1);
  EXPECT_EQ(card->scaleY(), 1);
  EXPECT_NEAR(stripX(), restX, 1e-9);
  shot("browse-card5");

  // Once at rest, the opened card shows its controls for a moment, then lets the picture be.
  host().advance(0.1);
  EXPECT_TRUE(overlay.visible());
  host().advance(app::Overlay::HINT_SECONDS + app::Overlay::FADE_SECONDS);
  EXPECT_FALSE(overlay.visible());
  // Home, flip and share, which opens the three social buttons on a desktop computer.
  pressToolbarButton("btnShare");
  host().advance(0.3);
  EXPECT_EQ(shownButtons(), (std::vector<std::string>{"btnHome", "btnFlip", "btnShare",
                                                      "btnFacebook", "btnTwitter", "btnEmail"}));
}

TEST_F(BrowseScreenTest, TheOpenCardTurnsToItsTextAndBack) {
  ASSERT_TRUE(boot());
  browse().showScreen();
  openCardFive();
  const app::CardPtr card = browse().card();
  const auto& background = browse().emptyBackground();

  pressToolbarButton("btnFlip");
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
  host().advance(0.7);
  EXPECT_TRUE(card->cardTextView->visible());
  EXPECT_FALSE(card->cardFront->visible());
  EXPECT_FALSE(background->visible());
  EXPECT_TRUE(Overlay::instance().isEnabled);
  ASSERT_TRUE(card->cardText->scroller()) << "card 5's text is long enough to scroll";
  EXPECT_TRUE(card->cardText->scrollActivated());

  const auto& text = card->cardText->textScroller();
  const double top = text->y();
  host().drag(320, 800, 320, 450, 0.3);
  host().advance(3);
  EXPECT_LT(text->y(), top - 200);
  EXPECT_TRUE(card->cardText->upArrow()->visible());
  shot("browse-card5-text");

  // A long horizontal swipe turns it back to its picture.
  host().drag(560, 700, 200, 700, 0.2);
  EXPECT_EQ(card->state, Card::STATE_FRONT_SHOWN);
  host().advance(0.7);
  EXPECT_TRUE(card->cardFront->visible());
  EXPECT_FALSE(card->cardTextView->visible());
  EXPECT_TRUE(background->visible());
  EXPECT_FALSE(card->cardText->scrollActivated());
}

TEST_F(BrowseScreenTest, HomeGoesBackToTheStripWhereItWasThenToTheMainMenu) {
  ASSERT_TRUE(boot());
  browse().showScreen();
  auto& screen = browse();
  openCardFive();
  const double restX = stripX();
  std::weak_ptr<Card> card = screen.card();

  pressToolbarButton("btnHome");
  host().step();
  EXPECT_FALSE(screen.card());
  EXPECT_TRUE(card.expired()) << "the closed card is released";
  EXPECT_TRUE(screen.visible());
  EXPECT_FALSE(ScreenIntro::instance().visible());
  EXPECT_EQ(stripX(), restX);
  for (int n = 1; n <= 44; ++n) EXPECT_TRUE(item(n)->visible()) << n;
  EXPECT_EQ(screen.carousel()->parent(), &screen);
  EXPECT_TRUE(screen.carousel()->started());
  EXPECT_EQ(screen.interfaceLayout()->parent(), &screen);
  EXPECT_EQ(screen.interfaceLayout()->alpha(), 1);
  EXPECT_EQ(screen.emptyBackground()->parent(), nullptr);
  EXPECT_TRUE(screen.leftArrow()->visible());
  EXPECT_TRUE(Overlay::instance().isEnabled);
  EXPECT_FALSE(Overlay::instance().visible()) << "the toolbar waits for a tap again";
  host().advance(1);
  EXPECT_EQ(stripX(), restX);

  pressToolbarButton("btnHome");
  host().step();
  EXPECT_FALSE(screen.visible());
  EXPECT_TRUE(ScreenIntro::instance().visible());
  EXPECT_TRUE(ScreenIntro::instance().mainGroupVisible());
  EXPECT_FALSE(screen.carousel()->started());
  EXPECT_EQ(screen.carousel()->parent(), nullptr);
  EXPECT_FALSE(Overlay::instance().isEnabled);
  EXPECT_FALSE(Overlay::instance().visible());

  // The next visit finds the strip as it was left.
  openFromMenu();
  EXPECT_TRUE(screen.visible());
  EXPECT_EQ(stripX(), restX);
  EXPECT_TRUE(screen.carousel()->started());
}

TEST_F(BrowseScreenTest, BackKeyClosesTheCardThenLeavesForTheMainMenu) {
  ASSERT_TRUE(boot("android"));
  browse().showScreen();
  auto& screen = browse();
  openCardFive();

  host().keyDown(platform::KeyboardEvent::BACK);
  host().step();
  EXPECT_FALSE(screen.card());
  EXPECT_TRUE(screen.visible());
  EXPECT_TRUE(screen.carousel()->started());

  host().keyDown(platform::KeyboardEvent::BACK);
  host().step();
  EXPECT_FALSE(screen.visible());
  EXPECT_TRUE(ScreenIntro::instance().visible());
  EXPECT_FALSE(platform::NativeApplication::instance().exitRequested());
}

TEST_F(BrowseScreenTest, OnAPhoneTheShareButtonGoesStraightToSharing) {
  ASSERT_TRUE(boot("android"));
  browse().showScreen();
  openCardFive();
  pressToolbarButton("btnShare");
  host().advance(0.3);
  // No fly-out: the share button is the Facebook callback itself.
  for (const char* name : {"btnFacebook", "btnTwitter", "btnEmail"})
    EXPECT_FALSE(Overlay::instance().button(name)->visible()) << name;
}

}  // namespace
