#include <cmath>
#include <string>

#include "ReadingsFixture.h"
#include "app/Cards/Card.h"
#include "app/Cards/CardFront.h"
#include "platform/text/TextField.h"

namespace {

using app::ScreenBrowseCards;
using platform::Rectangle;

// On each profile's screen, the stretched design space must not bend the cards: every card
// picture measured in device pixels is 2:3, inside its box and centred in it.
class CardProportionsTest : public ReadingsFixture,
                            public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ReadingsFixture::SetUp();
    fitScreen = true;
    ASSERT_TRUE(boot(GetParam()));
  }

  // A rectangle of stage (design) space in device pixels.
  Rectangle pixels(const Rectangle& r) {
    const double sx = host().frameWidth() / 640.0, sy = host().frameHeight() / 960.0;
    return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
  }
  // The box `local` of `o`'s own space, on the stage.
  static Rectangle onStage(const platform::DisplayObject& o, const Rectangle& local) {
    auto a = o.localToGlobal({local.x, local.y});
    auto b = o.localToGlobal({local.x + local.width, local.y + local.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }

  // 2:3 within a pixel, inside the box and centred in it, all in device pixels.
  void expectTrueCard(const Rectangle& drawnOnStage, const Rectangle& boxOnStage,
                      const std::string& what) {
    const Rectangle d = pixels(drawnOnStage), b = pixels(boxOnStage);
    SCOPED_TRACE(what + " drawn " + std::to_string(d.width) + " x " + std::to_string(d.height) +
                 " in " + std::to_string(b.width) + " x " + std::to_string(b.height));
    EXPECT_NEAR(d.width, d.height * 2 / 3, 1.0);
    EXPECT_GE(d.x, b.x - 0.5);
    EXPECT_GE(d.y, b.y - 0.5);
    EXPECT_LE(d.x + d.width, b.x + b.width + 0.5);
    EXPECT_LE(d.y + d.height, b.y + b.height + 0.5);
    EXPECT_NEAR(d.x + d.width / 2, b.x + b.width / 2, 1.0);
    EXPECT_NEAR(d.y + d.height / 2, b.y + b.height / 2, 1.0);
    // Fitted, not merely inside: it fills the box on one axis.
    EXPECT_TRUE(std::abs(d.width - b.width) <= 1.5 || std::abs(d.height - b.height) <= 1.5);
  }

  ScreenBrowseCards& browse() { return ScreenBrowseCards::instance(); }
  void openBrowse() {
    browse().showScreen();
    host().advance(0.5);
  }
  const Rectangle kThumbnailBox{-106.5, -160, 213, 320};
};

TEST_P(CardProportionsTest, StripThumbnailsAndTheOpenedCard) {
  openBrowse();
  for (int n : {1, 2}) {
    const auto& item = browse().cards()[size_t(n) - 1];
    expectTrueCard(item->bitmap()->getBounds(nullptr), onStage(*item, kThumbnailBox),
                   "thumbnail " + std::to_string(n));
  }
  shot(std::string("proportions-strip-") + GetParam());

  // A tap on the drawn picture opens it; the card grows to the middle, fitted in the zone
  // between the margins.
  auto c = centreOf(*browse().cards()[0]->bitmap());
  host().tap(c.x, c.y);
  host().advance(1.3);
  ASSERT_TRUE(browse().card());
  const auto& card = *browse().card();
  ASSERT_TRUE(card.cardFront && card.cardFront->picture);
  expectTrueCard(card.cardFront->picture->getBounds(nullptr), onStage(*root(), {0, 0, 640, 960}),
                 "open card");
  shot(std::string("proportions-card-") + GetParam());
}

TEST_P(CardProportionsTest, ATapJustOutsideTheDrawnThumbnailOpensNothing) {
  openBrowse();
  const auto& item = *browse().cards()[0];
  const Rectangle d = item.bitmap()->getBounds(nullptr);
  // Two device pixels off each edge, in design units.
  const double ex = 2 * 640.0 / host().frameWidth(), ey = 2 * 960.0 / host().frameHeight();
  const double cx = d.x + d.width / 2, cy = d.y + d.height / 2;
  for (auto p : {platform::Point{d.x - ex, cy}, platform::Point{d.x + d.width + ex, cy},
                 platform::Point{cx, d.y - ey}, platform::Point{cx, d.y + d.height + ey}}) {
    host().tap(p.x, p.y);
    host().advance(0.5);
    EXPECT_FALSE(browse().card()) << p.x << ", " << p.y;
  }
  // The strip measures its items in whole units: two units in is inside on every screen.
  host().tap(d.x + 2, d.y + 2);
  host().advance(0.5);
  EXPECT_TRUE(browse().card()) << "just inside the corner";
}

TEST_P(CardProportionsTest, AWaitingSlotIsDrawnAsTheCardThatLandsInIt) {
  openFromMenu(2);
  host().tap(320, 300);
  host().step();
  std::vector<Rectangle> empty;
  for (const auto& slot : reading().slots()) {
    ASSERT_GT(slot->numChildren(), 0);
    const Rectangle d = slot->getChildAt(0)->getBounds(nullptr);
    const Rectangle p = pixels(d);
    EXPECT_NEAR(p.width, p.height * 2 / 3, 1.0) << slot->slotName << " waits out of shape";
    empty.push_back(d);
  }
  shot(std::string("proportions-waiting-") + GetParam());
  pick(pickableItem());
  const auto& first = reading().slots()[0];
  ASSERT_TRUE(first->preview());
  const Rectangle landed = pixels(first->preview()->getBounds(nullptr));
  const Rectangle waited = pixels(empty[0]);
  EXPECT_NEAR(landed.width, waited.width, 1.5) << "the card fills its slot";
  EXPECT_NEAR(landed.height, waited.height, 1.5);
  EXPECT_NEAR(landed.x, waited.x, 1.5);
  EXPECT_NEAR(landed.y, waited.y, 1.5);
}

TEST_P(CardProportionsTest, PreviewsInTheirPositionsAndTheCardOpenedFromOne) {
  screen().showScreen();
  screen().showReading(2, "12,-5,30", "");
  host().advance(2);
  const auto& layout = reading().interfaceLayout();
  ASSERT_TRUE(layout);
  for (size_t n = 1; n <= reading().slots().size(); ++n) {
    const auto& slot = reading().slots()[n - 1];
    auto place = layout->getChildByName("cardSlot" + std::to_string(n));
    ASSERT_TRUE(slot->preview() && place) << n;
    const auto& preview = *slot->preview();
    // Turned face up; the back is turned away.
    ASSERT_TRUE(preview.cardFront->visible()) << n;
    // The layout is not on show: its places are in the reading's space.
    expectTrueCard(preview.cardFront->bitmap()->getBounds(nullptr),
                   onStage(reading(), place->getBounds(layout.get())),
                   "face in position " + std::to_string(n));
  }
  shot(std::string("proportions-reading-") + GetParam());

  // The upside-down card opens over its small card at the same drawn size, and ends upright
  // at full size.
  const auto& slot = reading().slots()[1];
  const Rectangle small = pixels(slot->getBounds(nullptr));
  tapCentre(*slot);
  host().advance(0.2);
  ASSERT_TRUE(screen().card());
  const auto& card = *screen().card();
  const Rectangle start = pixels(card.cardFront->picture->getBounds(nullptr));
  EXPECT_NEAR(start.width, small.width, 1.0);
  EXPECT_NEAR(start.height, small.height, 1.0);
  host().advance(1.5);
  EXPECT_EQ(card.rotation(), 0);
  expectTrueCard(card.cardFront->picture->getBounds(nullptr), onStage(*root(), {0, 0, 640, 960}),
                 "card opened from a position");
}

INSTANTIATE_TEST_SUITE_P(Profiles, CardProportionsTest,
                         stretchedProfiles(), profileCaseName);

}  // namespace
