/*
 * Drives a Card through its turn between picture and text, stepping the host's frames by hand.
 * flipCard sets the new state at once, then one side narrows and the other widens over 36 frames,
 * and the toolbar is enabled again at the end. The background shows during a turn and is hidden
 * once the text is up. A card turns only after its state says it is on show, so tests that skip
 * openCard must set that state themselves. Taps and swipes reach the card through the handler
 * given to initCardToolbar.
 */
#include <memory>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "app/Cards/Card.h"
#include "platform/display/Bitmap.h"

using app::Card;
using app::Overlay;

namespace {

class CardFlipTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    useSmallDeck();
    registerLayout("CardTextBlue");
    registerLayout("CardAbout");
    registerLayout("Overlay");
    // Pictures are looked up by "Card-" and the number without its sign, so a card made with -12
    // shows "Card-12".
    registerPicture("Card-1", twoTone(0xFF203040, 0xFF405060));
    registerPicture("Card-2", twoTone(0xFF102030, 0xFF304050));
    registerPicture("Card-12", twoTone(0xFFAA0000, 0xFF0000AA));
    background =
        platform::Bitmap::create(platform::BitmapData::create(640, 960, false, 0xFF333333));
    stage().addChild(background);
  }

  // A card as a card screen opens it: on show, centred, picture up.
  std::shared_ptr<Card> openCard(int number) {
    auto card = Card::create(background, number, false, true, "CardTextBlue", "", false);
    card->setPosition(320, 480);
    screen().addChild(card);
    // Card::create leaves the state at STATE_UNKOWN, in which flipCard does nothing.
    card->state = Card::STATE_FRONT_SHOWN;
    return card;
  }

  platform::BitmapPtr background;
};

TEST_F(CardFlipTest, MadeWithAFrontShowsOnlyItsPictureUpright) {
  auto card = Card::create(background, -12, false, true, "CardTextBlue", "", false);
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_EQ(card->cardData.number, -12);
  ASSERT_TRUE(card->cardFront && card->cardFront->picture);
  EXPECT_TRUE(card->cardFront->visible());
  EXPECT_FALSE(card->cardTextView->visible());
  EXPECT_FALSE(card->cardBack);
  // The front is the loaded picture of card 12, upright and centred; only the owner turns it.
  const auto& picture = card->cardFront->picture;
  EXPECT_EQ(picture->bitmapData(),
            larkmoss::tools::AssetLoader::getInstance().getBitmap("Card-12"));
  EXPECT_GT(picture->scaleX(), 0);
  EXPECT_GT(picture->scaleY(), 0);
  // The card's origin is its centre, so 640 x 960 runs from -320, -480. Placed at 320, 480, the
  // card covers the background exactly.
  EXPECT_EQ(card->cardFront->getBounds(card.get()), (platform::Rectangle{-320, -480, 640, 960}));
  EXPECT_EQ(card->cardText->getBounds(card.get()), (platform::Rectangle{-320, -480, 640, 960}));
}

TEST_F(CardFlipTest, MadeWithoutPicturesShowsItsTextPanelAtOnce) {
  auto card = Card::create(nullptr, 0, false, false, "CardAbout", "", false);
  EXPECT_FALSE(card->cardFront);
  EXPECT_TRUE(card->cardTextView->visible());
  // This card has no front to turn and was not marked as on show, so the call must leave no trace.
  card->flipCard(nullptr, "left");
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_FALSE(card->flip);
}

TEST_F(CardFlipTest, TurnsToItsTextAndBackInTwoHalvesHidingTheBackgroundBehindTheText) {
  auto card = openCard(1);
  initCardToolbar([](platform::Event*, const std::string&) {});
  auto& overlay = Overlay::instance();

  card->flipCard(nullptr, "left");
  // The state names the side being turned to from the first moment, long before the text can be
  // seen.
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
  EXPECT_FALSE(overlay.isEnabled);
  EXPECT_TRUE(background->visible());
  EXPECT_EQ(card->flip->parent(), card.get());

  // First half: linear narrowing to 0 x 0.9 over 0.3 s.
  host().advanceFrames(9);
  EXPECT_NEAR(card->cardFront->scaleX(), 0.5, 1e-6);
  EXPECT_NEAR(card->cardFront->scaleY(), 0.95, 1e-6);
  EXPECT_FALSE(card->cardTextView->visible());
  host().advanceFrames(9);
  EXPECT_FALSE(card->cardFront->visible());
  EXPECT_TRUE(card->cardTextView->visible());
  EXPECT_NEAR(card->cardTextView->scaleX(), 0, 1e-6);
  EXPECT_NEAR(card->cardTextView->scaleY(), 0.9, 1e-6);
  // Second half eases out: three quarters of the way at half its time.
  host().advanceFrames(9);
  EXPECT_NEAR(card->cardTextView->scaleX(), 0.75, 1e-6);
  EXPECT_NEAR(card->cardTextView->scaleY(), 0.975, 1e-6);
  // 35 of 36 frames are done: the toolbar and background must not switch before the very last one.
  host().advanceFrames(8);
  EXPECT_FALSE(overlay.isEnabled);
  EXPECT_TRUE(background->visible());

  host().advanceFrames(1);  // 0.6 s
  EXPECT_TRUE(overlay.isEnabled);
  EXPECT_FALSE(background->visible());
  EXPECT_EQ(card->cardTextView->scaleX(), 1);
  EXPECT_EQ(card->flip->parent(), nullptr);

  card->flipCard(nullptr, "right");
  EXPECT_EQ(card->state, Card::STATE_FRONT_SHOWN);
  // The background returns as the turn starts, because the narrowing card uncovers what lies
  // behind it.
  EXPECT_TRUE(background->visible());
  EXPECT_FALSE(overlay.isEnabled);
  host().advanceFrames(36);
  EXPECT_TRUE(overlay.isEnabled);
  EXPECT_TRUE(card->cardFront->visible());
  EXPECT_FALSE(card->cardTextView->visible());
  EXPECT_EQ(card->cardFront->scaleX(), 1);
  EXPECT_TRUE(background->visible());
}

TEST_F(CardFlipTest, LeftAndRightTurnAlike) {
  // Runs one full turn on a fresh card and records three scales per frame, then removes the card
  // so the next run starts without it.
  auto trace = [this](const std::string& direction) {
    auto card = openCard(1);
    card->flipCard(nullptr, direction);
    std::vector<double> scales;
    for (int i = 0; i < 36; ++i) {
      host().step();
      scales.push_back(card->cardFront->scaleX());
      scales.push_back(card->cardTextView->scaleX());
      scales.push_back(card->cardTextView->scaleY());
    }
    stage().removeChild(card.get());
    card->cleanup();
    return scales;
  };
  EXPECT_EQ(trace("left"), trace("right"));
}

TEST_F(CardFlipTest, ToolbarFlipButtonCannotStartASecondTurnDuringOne) {
  auto card = openCard(1);
  int flips = 0;
  initCardToolbar([&](platform::Event* e, const std::string& d) {
    ++flips;
    card->flipCard(e, d);
  });
  auto flipButton = Overlay::instance().button("btnFlip");
  ASSERT_TRUE(flipButton);
  host().tap(100, 600);  // shows the toolbar
  host().advanceFrames(15);
  ASSERT_TRUE(Overlay::instance().visible());
  // Taken while the toolbar is showing; the first tap hides it, and the later taps hit the same
  // spot during the turn.
  auto r = flipButton->getBounds(nullptr);
  const double bx = r.x + r.width / 2, by = r.y + r.height / 2;
  host().tap(bx, by);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
  EXPECT_FALSE(Overlay::instance().visible());
  host().tap(bx, by);
  host().tap(bx, by);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
  host().advanceFrames(36);
  EXPECT_TRUE(card->cardTextView->visible());
  EXPECT_EQ(card->cardTextView->scaleX(), 1);
}

TEST_F(CardFlipTest, SwipeBeforeTheCardIsOnShowChangesNothing) {
  auto card = Card::create(background, 1, false, true, "CardTextBlue", "", false);
  card->setPosition(320, 480);
  screen().addChild(card);
  std::vector<std::string> swipes;
  initCardToolbar([&](platform::Event* e, const std::string& d) {
    swipes.push_back(d);
    card->flipCard(e, d);
  });
  // The swipe still reaches the handler; it is the card that declines to turn, and it must leave
  // the toolbar enabled when it does.
  host().drag(500, 500, 100, 520, 0.2);
  ASSERT_EQ(swipes, std::vector<std::string>{"left"});
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_TRUE(Overlay::instance().isEnabled);
  EXPECT_TRUE(card->cardFront->visible());
  EXPECT_FALSE(card->flip);

  // Once on show, the same swipe turns it.
  card->state = Card::STATE_FRONT_SHOWN;
  host().drag(100, 500, 500, 520, 0.2);
  EXPECT_EQ(swipes.back(), "right");
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
}

TEST_F(CardFlipTest, ReleasedDuringATurnNeverCallsBack) {
  auto card = openCard(2);
  initCardToolbar([](platform::Event*, const std::string&) {});
  card->flipCard(nullptr, "left");
  // Two frames into the second half, with the text side widening.
  host().advanceFrames(20);
  stage().removeChild(card.get());
  card->cleanup();
  EXPECT_FALSE(card->cardText);
  EXPECT_EQ(card->numChildren(), 0);
  // More than the 16 frames the turn had left, so a turn still running would have finished by now.
  host().advanceFrames(40);
  // The ended turn's callback would have re-enabled the toolbar and hidden the background.
  EXPECT_FALSE(Overlay::instance().isEnabled);
  EXPECT_TRUE(background->visible());
  // Lets go of the test's own reference and steps on, so a leftover tick that still reached for
  // the card would come to light.
  card.reset();
  host().advanceFrames(5);
}

}  // namespace
