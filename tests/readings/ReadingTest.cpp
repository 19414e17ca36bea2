/*
 * Tests Reading by itself, with no reading screen in charge of it: make puts one on the stage and
 * records its two callbacks. A reading made without cards is live and shuffles its own deck, while
 * one made with a string of cards is a replay that lays itself out. Time is driven through the
 * host and chance through MathTools, with a scripted source or a fixed seed. Cases that make
 * several readings call cleanUp on each before the next, because a live reading takes its arrows
 * out of a layout that the next one of its type needs.
 */
#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ReadingsFixture.h"
#include "app/Cards/CardPreview.h"
#include "support/ToolbarScreen.h"

using app::CardPreview;
using app::Reading;
using app::ReadingSlotPtr;
using larkmoss::tools::MathTools;

namespace {

// A source that hands out the given values in turn, then keeps returning the last one.
std::function<double()> scripted(std::vector<double> values) {
  // The counter is shared, so copies of the std::function go on from the same place instead of
  // each starting again. Past the end the index is held at the last value: {0.9, 0.1, 0.6} gives
  // 0.6 from the third call on. The list must not be empty, as size() - 1 would then wrap round.
  auto at = std::make_shared<size_t>(0);
  return [values = std::move(values), at] {
    double v = values[std::min(*at, values.size() - 1)];
    ++*at;
    return v;
  };
}

class ReadingTest : public ReadingsFixture {
 protected:
  // A reading of our own on the stage, its two callbacks recorded.
  std::shared_ptr<Reading> make(int type, std::optional<std::string> cards = std::nullopt) {
    // The fourth argument tells a replay from a live reading, so an empty string is still a
    // replay, only one without cards, and nullopt is live.
    auto r = Reading::create(
        type, [this] { ++completed; }, [this](const ReadingSlotPtr& s) { tapped.push_back(s); },
        cards.has_value(), cards);
    if (!_screen) _screen = testsupport::screenWithToolbar(host().stage());
    _screen->addChild(r);
    return r;
  }

  // The shipped catalogue with the three-card reading given an `allowReverse` attribute
  // (none when `value` is null).
  void useCatalogueWithAllowReverse(const char* value) {
    // The file is read anew on each call, so an attribute given by an earlier call is not carried
    // over.
    auto doc = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(
        doc->load_file((std::string(SOLTARIN_BINARY_DIR) + "/Assets/CardReadings.xml").c_str()));
    for (pugi::xml_node r : doc->child("Readings").children("Reading")) {
      if (std::string(r.attribute("type").as_string()) != "2") continue;
      if (value) r.append_attribute("allowReverse") = value;
    }
    auto file = std::make_shared<larkmoss::tools::AssetFile>("CardReadings", "", "", 0, "", "false",
                                                             0, "Boot");
    file->fileXml = doc;
    larkmoss::tools::AssetLoader::getInstance().registerAsset("CardReadings", file);
  }

  int completed = 0;
  std::vector<ReadingSlotPtr> tapped;
  // Where the case's readings are put up, as a run puts them on its screen.
  std::shared_ptr<app::Screen> _screen;
};

TEST_F(ReadingTest, ShuffleRunsFromTheEndAndTurnsTheFixedCardOnACoin) {
  // Each step draws j, then the coin when turning is allowed.
  struct Case {
    const char* what;
    std::vector<double> source;
    bool allowReverse;
    std::vector<int32_t> expected;
  };
  // The expected orders follow when j is the whole part of the draw times i + 1. With 0.0
  // throughout, j is 0 each time: 1,2,3,4 becomes 4,2,3,1, then 3,2,4,1, then 2,3,4,1. Position 0
  // is never a step of its own, so its card gets no coin.
  const Case cases[] = {
      {"j = i keeps every card in place", {0.99}, false, {1, 2, 3, 4}},
      {"j = 0 rotates the first card to the end", {0.0}, false, {2, 3, 4, 1}},
      // i = 3: j = 3, i = 2: j = 0 (3 <-> 1), i = 1: j = 1.
      {"mixed draws", {0.9, 0.1, 0.6}, false, {3, 2, 1, 4}},
      {"every coin up: all but position 0 turned", {0.99}, true, {1, -2, -3, -4}},
      // i = 3: j = 3, coin 0; i = 2: j = 0, coin 1; i = 1: j = 1, coin 1.
      {"coins follow their own draws", {0.9, 0.2, 0.1, 0.7, 0.6, 0.5}, true, {3, -2, -1, 4}},
  };
  for (const Case& c : cases) {
    MathTools::setRandomSource(scripted(c.source));
    std::vector<int32_t> v{1, 2, 3, 4};
    Reading::shuffleVector(v, c.allowReverse);
    EXPECT_EQ(v, c.expected) << c.what;
  }
}

TEST_F(ReadingTest, ShuffleGivesEveryCardEveryPositionEquallyOften) {
  MathTools::seed(20240611);
  const int runs = 22000;
  std::vector<std::array<int, 44>> counts(44);
  for (auto& row : counts) row.fill(0);
  for (int run = 0; run < runs; ++run) {
    std::vector<int32_t> v(44);
    for (int i = 0; i < 44; ++i) v[size_t(i)] = i + 1;
    Reading::shuffleVector(v, false);
    for (int p = 0; p < 44; ++p) {
      // The card's number less one is used as an index, so a zero or negative number has to stop
      // the case first.
      ASSERT_GT(v[size_t(p)], 0);
      ++counts[size_t(v[size_t(p)] - 1)][size_t(p)];
    }
  }
  // 500 expected per cell, a standard deviation of about 22: six of them either way.
  for (int card = 0; card < 44; ++card)
    for (int p = 0; p < 44; ++p)
      EXPECT_NEAR(counts[size_t(card)][size_t(p)], 500, 135) << "card " << card + 1 << " at " << p;
}

TEST_F(ReadingTest, AllowReverseFromTheCatalogueTurnsCardsOnlyWhenItIsANonZeroNumber) {
  ASSERT_TRUE(boot());
  struct Case {
    const char* value;
    bool turns;
  };
  // Text that is no number counts as 0; a number above 1 does the same as 1.
  const Case cases[] = {{nullptr, false}, {"0", false}, {"yes", false}, {"1", true}, {"3", true}};
  for (const Case& c : cases) {
    useCatalogueWithAllowReverse(c.value);
    // With 0.99 each step draws j = i, since 0.99 x 44 = 43.56 gives 43 and so on down, and every
    // coin comes up. The deck keeps its order, and only the signs tell whether cards were turned.
    MathTools::setRandomSource([] { return 0.99; });
    auto r = make(2);
    EXPECT_EQ(r->allowReverse != 0, c.turns) << (c.value ? c.value : "absent");
    // With every coin up, exactly the cards fixed at positions 43 down to 1 are turned.
    ASSERT_EQ(r->cardsNumbers().size(), 44u);
    for (size_t p = 0; p < 44; ++p)
      EXPECT_EQ(r->cardsNumbers()[p], (c.turns && p > 0 ? -1 : 1) * int32_t(p + 1))
          << (c.value ? c.value : "absent") << " at " << p;
    r->cleanUp();
    host().stage().removeChild(r.get());
  }

  // On the real generator about half of each position's cards are turned, never position 0's.
  useCatalogueWithAllowReverse("1");
  // Takes the constant source away before seeding; while it stood, every draw would be 0.99
  // whatever the seed.
  MathTools::setRandomSource(nullptr);
  MathTools::seed(7);
  const int runs = 240;
  std::array<int, 44> turned{};
  for (int run = 0; run < runs; ++run) {
    auto r = make(2);
    for (size_t p = 0; p < 44; ++p)
      if (r->cardsNumbers()[p] < 0) ++turned[p];
    r->cleanUp();
    host().stage().removeChild(r.get());
  }
  EXPECT_EQ(turned[0], 0);
  // 120 of 240 are expected with a standard deviation of about 7.7, so 50 is more than six of them
  // either way.
  for (size_t p = 1; p < 44; ++p) EXPECT_NEAR(turned[p], runs / 2, 50) << p;
}

TEST_F(ReadingTest, ShippedCatalogueNeverTurnsACard) {
  ASSERT_TRUE(boot());
  MathTools::seed(99);
  for (int type = 1; type <= 4; ++type) {
    auto r = make(type);
    EXPECT_EQ(r->allowReverse, 0) << type;
    for (int32_t n : r->cardsNumbers()) EXPECT_GT(n, 0) << type;
    r->cleanUp();
    host().stage().removeChild(r.get());
  }
}

TEST_F(ReadingTest, PositionsLabelsAndTextsComeFromTheCatalogue) {
  ASSERT_TRUE(boot());
  struct Case {
    int type;
    std::vector<std::string> labels;
    const char* endMessage;
  };
  // Types 1 and 4 have one position with an empty label; the list still has one element, because
  // its size is also the expected number of cards.
  const Case cases[] = {
      {1, {""}, "Now tap the card above, and flip it to discover its meaning..."},
      {2,
       {"1. Situation", "2. Emotional Challenge", "3. Advice"},
       "Now tap the cards above, and flip them to discover their meaning..."},
      {3,
       {"Heart of the Matter", "Challenge", "Unknown Factors", "Turning Point", "Outcome"},
       "Now tap the cards above, and flip them to discover their meaning..."},
      {4, {""}, "Now tap the card above, and flip it to discover the answer..."},
  };
  for (const Case& c : cases) {
    auto r = make(c.type);
    ASSERT_EQ(r->numberOfCards, int(c.labels.size())) << c.type;
    ASSERT_EQ(r->slots().size(), c.labels.size());
    ASSERT_EQ(r->slotsLabels().size(), c.labels.size());
    for (size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(r->slots()[i]->label, c.labels[i]) << c.type;
      EXPECT_EQ(r->slotsLabels()[i]->text(), c.labels[i]) << c.type;
      // Every "%name%" is replaced.
      EXPECT_EQ(r->slots()[i]->information.find("%name%"), std::string::npos);
      EXPECT_EQ(r->slots()[i]->instructions.find("%name%"), std::string::npos);
      EXPECT_EQ(r->slots()[i]->cardNumber, 0);
    }
    EXPECT_NE(r->endMessage.find(c.endMessage), std::string::npos) << c.type;
    r->cleanUp();
    host().stage().removeChild(r.get());
  }
  auto five = make(3);
  EXPECT_NE(five->slots()[1]->information.find("Your Challenge is what stands"), std::string::npos);
  EXPECT_NE(five->slots()[0]->instructions.find("\"Heart of the Matter\""), std::string::npos);
}

TEST_F(ReadingTest, ReplayOf3_44_1IsLaidOutFaceUp1point75SecondsAfterItsStart) {
  ASSERT_TRUE(boot());
  auto r = make(2, "3,44,1");
  EXPECT_FALSE(r->carousel());
  EXPECT_FALSE(r->leftArrow());
  EXPECT_FALSE(r->rightArrow());
  const std::vector<std::string> names{"Situation", "Emotional Challenge", "Advice"};
  const std::vector<int32_t> cards{3, 44, 1};
  for (size_t i = 0; i < 3; ++i) {
    const auto& slot = r->slots()[i];
    EXPECT_EQ(slot->slotName, names[i]);
    EXPECT_EQ(slot->cardNumber, cards[i]);
    EXPECT_EQ(slot->x(), slot->finalX);
    EXPECT_EQ(slot->y(), slot->finalY);
    EXPECT_EQ(slot->scaleX(), 1);
    ASSERT_TRUE(slot->preview());
    EXPECT_EQ(slot->preview()->number, cards[i]);
    EXPECT_TRUE(r->slotsLabels()[i]->visible());
  }
  EXPECT_EQ(r->getCardsString(), "3,44,1");
  EXPECT_EQ(r->getCardsStringForMail(), "card1=3&card2=44&card3=1");

  // Arrival 0.75 s, turns starting 0.2 s apart and lasting 0.6 s each.
  int frames = 0;
  // Takes times from the start, not spans, and turns them into frames at 60 a second: 0.74 s is
  // frame 44, just before the arrival at 0.75 s, and 0.77 s is frame 46, just after it. Frames
  // only run forward, so the calls must come in rising order.
  auto at = [&](double seconds) {
    while (frames < int(std::lround(seconds * 60))) host().step(), ++frames;
  };
  at(0.74);
  EXPECT_EQ(r->slots()[0]->preview()->state, CardPreview::STATE_BACK_SHOWN);
  at(0.77);
  // The state changes as a turn begins, not as it ends, so it cannot tell whether the card has
  // finished turning; that is why running() is asked further down.
  EXPECT_EQ(r->slots()[0]->preview()->state, CardPreview::STATE_FRONT_SHOWN);
  EXPECT_EQ(r->slots()[2]->preview()->state, CardPreview::STATE_BACK_SHOWN);
  EXPECT_EQ(completed, 0);
  // The third turn begins at 0.75 + 2 x 0.2 = 1.15 s and ends at 1.75 s, so it is still running at
  // 1.72 s.
  at(1.17);
  EXPECT_EQ(completed, 1) << "called as the last card begins to turn";
  at(1.72);
  auto& last = *r->slots()[2]->preview();
  EXPECT_TRUE(last.flip && last.flip->running()) << "the last turn is not over yet";
  at(1.75);
  for (const auto& slot : r->slots()) {
    const auto& p = *slot->preview();
    EXPECT_EQ(p.state, CardPreview::STATE_FRONT_SHOWN);
    EXPECT_FALSE(p.flip->running());
    EXPECT_TRUE(p.cardFront->visible());
    EXPECT_FALSE(p.cardBack->visible());
    EXPECT_DOUBLE_EQ(p.cardFront->scaleX(), 1);
  }
  EXPECT_NE(r->infoText()->text().find("flip them"), std::string::npos);
  EXPECT_EQ(completed, 1);
}

TEST_F(ReadingTest, CardsStringsAndMailFormsOfEveryShape) {
  ASSERT_TRUE(boot());
  struct Case {
    int type;
    const char* cards;
    const char* mail;
  };
  // Each string must come back as it went in, minus signs included, and the mail form numbers the
  // positions from 1.
  const Case cases[] = {
      {1, "7", "card1=7"},
      {2, "12,-5,30", "card1=12&card2=-5&card3=30"},
      {3, "44,1,-2,3,20", "card1=44&card2=1&card3=-2&card4=3&card5=20"},
  };
  for (const Case& c : cases) {
    auto r = make(c.type, c.cards);
    EXPECT_EQ(r->getCardsString(), c.cards);
    EXPECT_EQ(r->getCardsStringForMail(), c.mail);
    r->cleanUp();
    host().stage().removeChild(r.get());
  }
}

TEST_F(ReadingTest, DamagedCardsStringStillReachesItsEndWithTheCardsItCanShow) {
  ASSERT_TRUE(boot());
  struct Case {
    const char* cards;
    // The cards the three positions show; 0 for an empty one.
    std::array<int32_t, 3> shown;
  };
  // A field counts only when it is a whole number from 1 to 44, with or without a minus, and
  // nothing else, not even a space. A bad field empties its own position and does not shift the
  // later ones: "3,x,1" still shows 1 in the third place. Missing fields leave positions empty,
  // and a fourth is ignored.
  const Case cases[] = {
      {"3,44", {3, 44, 0}},     {"3", {3, 0, 0}},           {"", {0, 0, 0}},
      {"3,44,1,7", {3, 44, 1}}, {"3,x,1", {3, 0, 1}},       {"3,,1", {3, 0, 1}},
      {"3,4.5,1", {3, 0, 1}},   {"3, 4,1", {3, 0, 1}},      {"3,45,1", {3, 0, 1}},
      {"3,0,1", {3, 0, 1}},     {"-45,-44,1", {0, -44, 1}}, {"99999999999,2,3", {0, 2, 3}},
      {",,,", {0, 0, 0}},       {"a,b,c", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    completed = 0;
    tapped.clear();
    auto r = make(2, std::string(c.cards));
    host().advance(2);
    // The end must be reported even for a row with no card at all, where there is no turn to wait
    // for.
    EXPECT_EQ(completed, 1) << "'" << c.cards << "' never laid out";
    EXPECT_NE(r->infoText()->text().find("flip them"), std::string::npos) << c.cards;
    for (size_t i = 0; i < 3; ++i) {
      const auto& slot = r->slots()[i];
      EXPECT_EQ(slot->cardNumber, c.shown[i]) << c.cards << " at " << i;
      if (c.shown[i] == 0) {
        EXPECT_FALSE(slot->preview()) << c.cards << " at " << i;
        // The empty place stays, and a tap on it opens nothing.
        EXPECT_EQ(slot->numChildren(), 1) << c.cards;
        tapCentre(*slot);
        host().advance(0.3);
        EXPECT_TRUE(tapped.empty()) << c.cards << " at " << i;
      } else {
        ASSERT_TRUE(slot->preview()) << c.cards << " at " << i;
        EXPECT_EQ(slot->preview()->state, CardPreview::STATE_FRONT_SHOWN) << c.cards;
      }
    }
    r->cleanUp();
    host().stage().removeChild(r.get());
  }
}

TEST_F(ReadingTest, ATappedCardOpensOnce0point2SecondsLaterAndNotAfterTheCleanUp) {
  ASSERT_TRUE(boot());
  auto r = make(2, "3,44,1");
  host().advance(2);
  ASSERT_EQ(completed, 1);
  const auto& second = r->slots()[1];
  tapCentre(*second);
  // At once the others, every label and the information line go.
  EXPECT_FALSE(r->slots()[0]->visible());
  EXPECT_TRUE(second->visible());
  EXPECT_FALSE(r->slots()[2]->visible());
  for (const auto& label : r->slotsLabels()) EXPECT_FALSE(label->visible());
  EXPECT_FALSE(r->infoText()->visible());
  // A second tap on the same card before it opens opens nothing more.
  tapCentre(*second);
  // The two waits bracket the delay: nothing at 0.1 s, one opening by 0.25 s. The half second
  // after them would bring out a second opening from the second tap.
  host().advance(0.1);
  EXPECT_TRUE(tapped.empty());
  host().advance(0.15);
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0], second);
  host().advance(0.5);
  EXPECT_EQ(tapped.size(), 1u);

  // Back to the reading, the information line and every position show again.
  r->showReading(true);
  for (const auto& slot : r->slots()) EXPECT_TRUE(slot->visible());
  for (const auto& label : r->slotsLabels()) EXPECT_TRUE(label->visible());
  EXPECT_TRUE(r->infoText()->visible());

  // Cleaned up between the tap and the opening: the opening does not come.
  tapCentre(*r->slots()[2]);
  // The opening from this tap is still pending here, and cleanUp has to cancel it; otherwise
  // tapped would grow to 2.
  r->cleanUp();
  host().advance(0.5);
  EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(ReadingTest, CleanedUpLiveReadingIgnoresItsFirstTapAndGivesTheArrowsBack) {
  ASSERT_TRUE(boot());
  auto layout = larkmoss::tools::AssetLoader::getInstance().getSwf("3-Card-Reading");
  // Kept so that the arrow can be shown to come back at the same depth, not merely somewhere in
  // the layout.
  const int leftIndex = layout->getChildIndex(layout->getChildByName("LeftArrow"));
  auto r = make(2);
  EXPECT_EQ(layout->getChildByName("LeftArrow"), nullptr) << "taken out of the shared layout";
  EXPECT_EQ(r->leftArrow()->parent(), r.get());
  r->startReading();
  EXPECT_TRUE(r->introText()->visible());
  EXPECT_FALSE(r->infoText()->visible());
  // Cleaned up before the first tap, so the tap that would have begun the picking must find nobody
  // listening.
  r->cleanUp();
  host().tap(320, 300);
  host().advance(1);
  EXPECT_TRUE(r->introText()->visible()) << "the tap started nothing";
  EXPECT_FALSE(r->carousel());
  ASSERT_NE(layout->getChildByName("LeftArrow"), nullptr);
  EXPECT_NE(layout->getChildByName("RightArrow"), nullptr);
  EXPECT_EQ(layout->getChildIndex(layout->getChildByName("LeftArrow")), leftIndex);

  // The next reading of the type finds them again.
  auto next = make(2);
  EXPECT_TRUE(next->leftArrow());
  EXPECT_TRUE(next->rightArrow());
}

TEST_F(ReadingTest, CleanUpWhileAPickedCardArrivesStopsTheReadingThere) {
  ASSERT_TRUE(boot());
  auto r = make(2);
  // The callbacks do nothing: only isEnabled matters here, and the toolbar has to be on first for
  // the pick to be seen turning it off.
  app::Overlay::instance().initOverlay(
      &host().stage(), [] {}, [](platform::Event*) {}, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr);
  app::Overlay::instance().enableOverlay();
  r->startReading();
  host().tap(320, 300);
  host().step();
  ASSERT_TRUE(r->carousel() && r->carousel()->started());
  tapCentre(*r->cards()[size_t(pickableItem(*r)) - 1]);
  EXPECT_FALSE(r->carousel()->started());
  EXPECT_FALSE(app::Overlay::instance().isEnabled);
  r->cleanUp();
  host().advance(1.5);
  EXPECT_EQ(r->currentSlot(), 0) << "the arrival landed nowhere";
  EXPECT_FALSE(app::Overlay::instance().isEnabled) << "nor gave the toolbar back";
  EXPECT_EQ(completed, 0);
}

}  // namespace
