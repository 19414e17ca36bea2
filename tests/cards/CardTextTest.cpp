/*
 * Checks a card's text panel: where the text lies, when it scrolls, and what it borrows from a
 * layout shared between cards. Text that fits gets a reduced zone, is centred in it and ignores
 * requests to scroll. Longer text takes the full field height and is shown only after
 * activateScrollingText. The panel takes its arrows from the shared layout, so cleanup has to put
 * them back before the next card is built. Expected positions are worked out from the layout's own
 * fields, and drawn pixels are compared with the panel's artwork.
 */
#include <memory>
#include <string>

#include "CardsFixture.h"
#include "app/Cards/Card.h"
#include "app/Cards/CardText.h"
#include "platform/display/Bitmap.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"

using app::Card;
using app::CardText;

namespace {

class CardTextTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    host();
    useSmallDeck();
    layout = registerLayout("CardTextBlue");
    registerLayout("CardTextRed");
    registerLayout("CardAbout");
    registerLayout("Overlay");
    for (int n : {1, 2, 3, 12})
      registerPicture("Card-" + std::to_string(n), twoTone(0xFF223344, 0xFF445566));
  }

  // Creates a card without picture or background, which shows its text panel at once, so no turn
  // has to be run first. Scrolling is still off at this point.
  std::shared_ptr<Card> textCard(int number, const std::string& model = "CardTextBlue") {
    auto card = Card::create(nullptr, number, false, false, model, "", false);
    card->setPosition(320, 480);
    stage().addChild(card);
    return card;
  }

  // Sends the event straight to the target, so the tests need not work out where an arrow lies on
  // the stage.
  static void click(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::CLICK, 0, 0, false);
    target->dispatchEvent(e);
  }

  platform::MovieClipPtr layout;
};

TEST_F(CardTextTest, ShortTextIsCentredInItsZoneAndNeverScrolls) {
  struct Case {
    int number;
    const char* model;
  } cases[] = {{1, "CardTextBlue"}, {0, "CardAbout"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    auto card = textCard(c.number, c.model);
    CardText& panel = *card->cardText;
    auto model = larkmoss::tools::AssetLoader::getInstance().getSwf(c.model);
    const auto* field = dynamic_cast<platform::TextField*>(model->getChildByName("txtCardText"));
    // The zone starts at the top of the layout's text field, cut to a whole pixel.
    EXPECT_EQ(panel.topTextScroller(), int(field->y()));
    EXPECT_GE(panel.textZoneHeight(), CardText::MIN_ZONE_HEIGHT);
    // The zone shrinks to suit short text, but not below MIN_ZONE_HEIGHT.
    EXPECT_LT(panel.textZoneHeight(), field->height());
    EXPECT_FALSE(panel.scroller());
    ASSERT_TRUE(panel.cardTextBitmap);
    EXPECT_LE(panel.cardTextBitmapHeight(), panel.textZoneHeight());
    EXPECT_EQ(panel.cardTextBitmap->x(), field->x());
    // The position is relative to the zone, not the panel: a 100 pixel bitmap in a 240 pixel zone
    // would lie at 70. Dividing by 2.0 keeps the half pixel when the difference is odd.
    EXPECT_DOUBLE_EQ(panel.cardTextBitmap->y(),
                     (panel.textZoneHeight() - panel.cardTextBitmapHeight()) / 2.0);
    EXPECT_EQ(panel.textScroller()->parent(), &panel);

    // An unchanged child count shows that switching scrolling on and off neither adds nor removes
    // anything when the text fits.
    const int children = panel.numChildren();
    panel.activateScrollingText();
    host().advanceFrames(3);
    EXPECT_FALSE(panel.scrollActivated());
    EXPECT_EQ(panel.numChildren(), children);
    EXPECT_FALSE(panel.upArrow()->visible());
    EXPECT_FALSE(panel.downArrow()->visible());
    panel.deactivateScrollingText();
    EXPECT_EQ(panel.numChildren(), children);
    // Cleaned up before the next card is made, because the layouts are shared and a panel keeps
    // parts of them while it lives.
    card->cleanup();
  }
  // One word gets the smallest zone.
  auto about = textCard(0, "CardAbout");
  EXPECT_EQ(about->cardText->textZoneHeight(), CardText::MIN_ZONE_HEIGHT);
}

TEST_F(CardTextTest, LongTextScrollsWithArrowsShownWhereTextIsHidden) {
  auto card = textCard(2);
  CardText& panel = *card->cardText;
  const auto* field = dynamic_cast<platform::TextField*>(layout->getChildByName("txtCardText"));
  // Text too long for the field gets the field's full height as its zone, with no shrinking.
  EXPECT_EQ(panel.textZoneHeight(), int(field->height()));
  EXPECT_GT(panel.cardTextBitmapHeight(), panel.textZoneHeight());
  ASSERT_TRUE(panel.scroller());
  // The text is not shown until scrolling is on.
  EXPECT_EQ(panel.scroller()->parent(), nullptr);

  panel.activateScrollingText();
  EXPECT_EQ(panel.scroller()->parent(), &panel);
  host().step();
  // At the start only text below the zone is hidden, so only the down arrow shows.
  EXPECT_TRUE(panel.downArrow()->visible());
  EXPECT_FALSE(panel.upArrow()->visible());

  // Scrolling down moves the text up, so its y must become smaller than this.
  const double top = panel.textScroller()->y();
  click(panel.downArrow());
  host().advanceFrames(5);
  EXPECT_LT(panel.textScroller()->y(), top);
  EXPECT_TRUE(panel.upArrow()->visible());

  // Drag far up: the text springs back to its end, where only the up arrow shows.
  host().drag(320, 800, 320, -2000, 0.5);
  host().advanceFrames(120);
  EXPECT_FALSE(panel.downArrow()->visible());
  EXPECT_TRUE(panel.upArrow()->visible());
  // At the end of the scroll the bottom edge of the text meets the bottom edge of the zone; 3
  // pixels are allowed for the settling.
  const double bottom = panel.textScroller()->y() + panel.cardTextBitmapHeight();
  EXPECT_NEAR(bottom, panel.topTextScroller() + panel.textZoneHeight(), 3);

  click(panel.upArrow());
  host().advanceFrames(5);
  EXPECT_TRUE(panel.downArrow()->visible());
}

TEST_F(CardTextTest, TextOutsideTheZoneIsCoveredByThePanelsOwnArtwork) {
  auto card = textCard(2);
  CardText& panel = *card->cardText;
  panel.activateScrollingText();
  host().drag(320, 800, 320, 500, 0.2);
  host().advanceFrames(60);
  // Makes sure that more than 100 pixels of text really lie above the zone; otherwise the pixel
  // check below would prove nothing.
  ASSERT_LT(panel.textScroller()->y(), panel.topTextScroller() - 100);

  auto drawn = platform::BitmapData::create(640, 960, false, 0xFF000000);
  drawn->draw(panel);
  const auto& art = *panel.background->bitmapData();
  const int zoneTop = panel.topTextScroller();
  const int zoneBottom = zoneTop + panel.textZoneHeight();
  int textInZone = 0;
  // Samples every third row and every seventh column. Outside the zone the drawn panel must match
  // the bare artwork; inside it, a pixel that differs is counted as text.
  for (int y = 0; y < 960; y += 3) {
    for (int x = 60; x < 580; x += 7) {
      const bool same = drawn->getPixel32(x, y) == art.getPixel32(x, y);
      // Arrows sit in the strips; leave their squares out.
      const bool arrow = x >= 290 && x < 350 && ((y >= 240 && y < 300) || (y >= 850 && y < 910));
      if (y < zoneTop || y >= zoneBottom) {
        if (!arrow) {
          ASSERT_TRUE(same) << x << "," << y;
        }
      } else if (!same) {
        ++textInZone;
      }
    }
  }
  // Guards against passing on a panel that draws no text at all.
  EXPECT_GT(textInZone, 50);
}

TEST_F(CardTextTest, ScrollPositionSurvivesTurningToThePictureAndBack) {
  auto card = Card::create(nullptr, 2, false, true, "CardTextBlue", "", false);
  card->setPosition(320, 480);
  stage().addChild(card);
  card->state = Card::STATE_FRONT_SHOWN;
  initCardToolbar([&](platform::Event* e, const std::string& d) { card->flipCard(e, d); });

  card->flipCard();
  host().advanceFrames(36);
  // Scrolling is switched on by the turn itself; the test never calls activateScrollingText here.
  ASSERT_TRUE(card->cardText->scrollActivated());
  host().drag(320, 800, 320, 600, 0.2);
  host().advanceFrames(90);
  const double scrolled = card->cardText->textScroller()->y();
  ASSERT_LT(scrolled, card->cardText->topTextScroller());

  card->flipCard();
  // Turning away stops scrolling at once and takes the scroller off the panel, before the first
  // frame of the turn.
  EXPECT_FALSE(card->cardText->scrollActivated());
  EXPECT_EQ(card->cardText->scroller()->parent(), nullptr);
  host().advanceFrames(36);
  card->flipCard();
  host().advanceFrames(36);
  EXPECT_TRUE(card->cardText->scrollActivated());
  // Compared exactly, since the position has to be kept and not worked out again.
  EXPECT_EQ(card->cardText->textScroller()->y(), scrolled);
}

TEST_F(CardTextTest, CleanupGivesTheSharedLayoutItsArrowsBackForTheNextCard) {
  // The names are collected in child order, so the comparison catches an arrow put back at the
  // wrong depth as well as one left out.
  std::vector<std::string> names;
  for (int i = 0; i < layout->numChildren(); ++i) names.push_back(layout->getChildAt(i)->name());

  auto first = textCard(2);
  // Kept for comparison with the artwork of the second card, which is built after this one has
  // been cleaned up.
  const auto firstArt = first->cardText->background->bitmapData();
  first->cardText->activateScrollingText();
  host().step();
  ASSERT_TRUE(first->cardText->downArrow()->visible());
  // While the panel is active the arrow is no longer a child of the layout, which is why cleanup
  // has to return it.
  ASSERT_NE(first->cardText->downArrow()->parent(), layout.get());
  stage().removeChild(first.get());
  first->cleanup();

  std::vector<std::string> after;
  for (int i = 0; i < layout->numChildren(); ++i) after.push_back(layout->getChildAt(i)->name());
  EXPECT_EQ(after, names);

  // The next card hides the arrows again before it draws the artwork.
  auto next = textCard(2);
  EXPECT_FALSE(next->cardText->downArrow()->visible());
  const auto& nextArt = *next->cardText->background->bitmapData();
  // This is the square of the down arrow. An arrow left visible while the artwork was drawn would
  // become part of the picture and differ here.
  for (int y = 850; y < 910; y += 2)
    for (int x = 290; x < 350; x += 2)
      ASSERT_EQ(nextArt.getPixel32(x, y), firstArt->getPixel32(x, y)) << x << "," << y;
  next->cleanup();
}

TEST_F(CardTextTest, TitleIsFittedAndCentredAndTheAboutPanelHasNoMessage) {
  struct Case {
    int number;
    const char* model;
    const char* title;
    bool message;
  } cases[] = {
      {1, "CardTextBlue", "STILL WATER", true},
      {3, "CardTextRed", "THE VERY LONG TITLE OF A CARD THAT CANNOT POSSIBLY FIT", true},
      {0, "CardAbout", "ABOUT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    auto model = larkmoss::tools::AssetLoader::getInstance().getSwf(c.model);
    const auto* source = dynamic_cast<platform::TextField*>(model->getChildByName("txtTitle"));
    auto card = textCard(c.number, c.model);
    const auto& title = card->cardText->titleField();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), c.title);
    // The fitted text must be strictly smaller than the field less its margin, in both directions.
    EXPECT_LT(title->textWidth(), source->width() - CardText::TITLE_MARGIN);
    EXPECT_LT(title->textHeight(), source->height() - CardText::TITLE_MARGIN);
    // Centred within the field's height: a field 100 high at y 20 with text 40 high would give 30
    // + 20 = 50.
    EXPECT_DOUBLE_EQ(title->y(), (source->height() - title->textHeight()) / 2 + source->y());
    EXPECT_EQ(bool(card->cardText->messageField()), c.message);
    // The copies were drawn and taken out of the shared layout again.
    EXPECT_EQ(title->parent(), nullptr);
    card->cleanup();
  }
  // Only the long title had to come down from the line's own size.
  auto titleSize = [&](int number, const char* model) {
    auto card = textCard(number, model);
    const auto& paragraphs = card->cardText->titleField()->paragraphs();
    double size = paragraphs.at(0).runs.at(0).format.size.value_or(0);
    card->cleanup();
    return size;
  };
  EXPECT_EQ(titleSize(1, "CardTextBlue"), 44);
  const double small = titleSize(3, "CardTextRed");
  EXPECT_LT(small, 44);
  EXPECT_GE(small, 8);
}

}  // namespace
