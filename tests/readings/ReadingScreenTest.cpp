/*
 * Plays readings through the whole running application, by taps and keys, and checks what the
 * screen, the toolbar and the journal show after each step. A case either plays from the menu,
 * with openFromMenu and picks, or hands showReading a string of cards as a replay. Leaving a
 * laid-out reading that is not yet saved leads through the save question to the entry overlay, and
 * the helpers follow that order: playThreeCards, answerQuestion, finishEntry. Toolbar and journal
 * belong to the application, so what one round leaves in them is there for the next unless the
 * fixture is set up again.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ReadingsFixture.h"
#include "app/Cards/Card.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Readings/JournalEntry.h"
#include "larkmoss/ui/NativeText.h"

using app::Card;
using app::Overlay;
using app::OverlayJournalEntry;
using app::ScreenIntro;

namespace {

const std::vector<std::string> kPicking{"btnHome"};
const std::vector<std::string> kLaidOut{"btnHome", "btnSend", "btnJournal"};
const std::vector<std::string> kLaidOutSaved{"btnHome", "btnSend"};
// A desktop profile: the share button stands for the three social ones.
const std::vector<std::string> kCardOpen{"btnHome", "btnFlip", "btnShare"};

class ReadingScreenTest : public ReadingsFixture {
 protected:
  app::Journal& journal() { return app::ApplicationManager::instance().journal; }
  std::shared_ptr<OverlayJournalEntry> entryOverlay() { return journal().editOverlay(); }

  // A three-card reading from the menu, each card picked from the middle of the strip; at the
  // end the cards are face up and the toolbar set up.
  void playThreeCards() {
    openFromMenu(2);
    host().tap(320, 300);
    host().step();
    for (int i = 0; i < 3; ++i) pick(pickableItem());
    host().advance(2);
    // A failed ASSERT leaves only this helper, not the case that called it; the case goes on with
    // its next line.
    ASSERT_TRUE(screen().journalOffered());
  }

  // The question before leaving, answered with the button of the overlay.
  void answerQuestion(bool save) {
    auto question = screen().confirmOverlay();
    ASSERT_TRUE(question);
    auto button = save ? question->validateButton() : question->cancelButton();
    ASSERT_TRUE(button && button->visible() && button->stage());
    tapCentre(*button);
    host().step();
  }

  // Types a topic into the entry overlay as a user would and presses SAVE, or CANCEL.
  void finishEntry(const std::string& topic, bool save) {
    auto overlay = entryOverlay();
    ASSERT_TRUE(overlay && overlay->stage()) << "no entry overlay";
    // An empty topic leaves the field untouched. Otherwise the tap on the field has to come first,
    // so that the typed text has a field to go to.
    if (!topic.empty()) {
      tapCentre(*overlay->input());
      host().advance(0.1);
      host().typeText(topic);
      host().step();
    }
    // Cancel is the overlay's deleteButton here, whereas answerQuestion uses cancelButton for the
    // question.
    tapCentre(save ? *overlay->validateButton() : *overlay->deleteButton());
    host().step();
  }

  bool onMainMenu() {
    // A hidden screen is not enough: the reading must be gone too, otherwise it has only been
    // covered and not left.
    return ScreenIntro::instance().visible() && !screen().visible() && !screen().currentReading();
  }
};

TEST_F(ReadingScreenTest, ThreeCardReadingFromTheMenuToItsLaidOutEnd) {
  ASSERT_TRUE(boot());
  auto& menu = ScreenIntro::instance();
  tapCentre(*menu.mainButtons().at("btnReading"));
  host().advance(0.25);
  tapCentre(*menu.readingButtons().at("btnReading2"));
  // The screen shows at once over its background; the reading starts 0.5 s later.
  EXPECT_TRUE(screen().visible());
  EXPECT_FALSE(menu.visible());
  EXPECT_TRUE(screen().emptyBackground()->visible());
  EXPECT_FALSE(screen().currentReading());
  host().advance(0.5);
  ASSERT_TRUE(screen().currentReading());
  EXPECT_EQ(reading().type, 2);
  EXPECT_TRUE(reading().introText()->visible());
  EXPECT_NE(reading().introText()->text().find("tap the screen to begin"), std::string::npos);
  EXPECT_FALSE(reading().infoText()->visible());
  EXPECT_FALSE(reading().carousel()->visible());
  EXPECT_EQ(toolbar(), kPicking);
  Overlay::instance().hideOverlay(true);
  shot("reading-intro");

  // The first tap: the carousel with its middle item centred, the first instructions, no
  // toolbar left over from the tap.
  host().tap(320, 300);
  host().step();
  EXPECT_FALSE(Overlay::instance().visible());
  EXPECT_FALSE(reading().introText()->visible());
  ASSERT_TRUE(reading().carousel()->started());
  EXPECT_EQ(reading().carousel()->y(), 500);
  EXPECT_NEAR(centreOf(*reading().cards()[22]).x, 320, 1) << "the 23rd item in the middle";
  EXPECT_TRUE(reading().leftArrow()->visible());
  EXPECT_TRUE(reading().rightArrow()->visible());
  for (const auto& label : reading().slotsLabels()) EXPECT_FALSE(label->visible());
  EXPECT_NE(info().find("shuffled"), std::string::npos);
  EXPECT_NE(info().find("\"Situation\""), std::string::npos);
  shot("reading-picking");

  // After a pick the text names the position that comes next, so the list starts with the second
  // one: position 0 is followed by next[0], position 1 by next[1], and after position 2 the end
  // message comes instead.
  const std::vector<std::string> next{"\"Emotional Challenge\"", "\"Advice\""};
  std::vector<int32_t> picked;
  for (int position = 0; position < 3; ++position) {
    const int item = pickableItem();
    ASSERT_GT(item, 0);
    // Items count from 1 and both lists from 0, so item 23 is index 22. The number is read before
    // the tap, so that the slot is checked against what lay in the strip.
    const int32_t card = reading().cardsNumbers()[size_t(item) - 1];
    tapCentre(*reading().cards()[size_t(item) - 1]);
    EXPECT_FALSE(reading().carousel()->started()) << "stopped while the card arrives";
    EXPECT_FALSE(Overlay::instance().isEnabled);
    host().advance(0.6);
    picked.push_back(card);
    const auto& slot = reading().slots()[size_t(position)];
    EXPECT_EQ(slot->cardNumber, card);
    ASSERT_TRUE(slot->preview());
    EXPECT_EQ(slot->preview()->number, card);
    EXPECT_EQ(reading().cards()[size_t(item) - 1]->alpha(), 0.7) << "the taken back is dimmed";
    if (position == 0) {
      // The dimmed item picks nothing.
      tapCentre(*reading().cards()[size_t(item) - 1]);
      host().advance(0.6);
      EXPECT_EQ(reading().currentSlot(), 1);
      EXPECT_EQ(reading().slots()[1]->cardNumber, 0);
    }
    if (position < 2) {
      EXPECT_TRUE(reading().carousel()->started());
      EXPECT_NE(info().find(next[size_t(position)]), std::string::npos) << position;
    }
  }

  // The end message at once, the carousel gone, then the spreading and the reveal.
  EXPECT_NE(info().find("Now tap the cards above, and flip them"), std::string::npos);
  EXPECT_FALSE(reading().leftArrow()->visible());
  EXPECT_FALSE(reading().rightArrow()->visible());
  EXPECT_FALSE(reading().carousel()->parent());
  // The cards take 0.75 s to arrive, the third starts to turn two gaps of 0.2 s after the first,
  // and a turn lasts 0.6 s: 1.75 s in all.
  host().advance(0.75 + 0.4 + 0.6);
  const std::vector<std::string> labels{"1. Situation", "2. Emotional Challenge", "3. Advice"};
  for (size_t i = 0; i < 3; ++i) {
    const auto& slot = reading().slots()[i];
    EXPECT_EQ(slot->x(), slot->finalX);
    EXPECT_EQ(slot->y(), slot->finalY);
    EXPECT_DOUBLE_EQ(slot->scaleX(), 1);
    EXPECT_EQ(slot->preview()->state, app::CardPreview::STATE_FRONT_SHOWN);
    EXPECT_TRUE(reading().slotsLabels()[i]->visible());
    EXPECT_EQ(reading().slotsLabels()[i]->text(), labels[i]);
  }
  // Both forms follow the order of the positions: picks of 7, 12 and 30 give "7,12,30" and
  // "card1=7&card2=12&card3=30".
  const std::string cards =
      std::to_string(picked[0]) + "," + std::to_string(picked[1]) + "," + std::to_string(picked[2]);
  EXPECT_EQ(reading().getCardsString(), cards);
  EXPECT_EQ(reading().getCardsStringForMail(), "card1=" + std::to_string(picked[0]) +
                                                   "&card2=" + std::to_string(picked[1]) +
                                                   "&card3=" + std::to_string(picked[2]));
  EXPECT_EQ(toolbar(), kLaidOut);
  shot("reading-laid-out");
}

TEST_F(ReadingScreenTest, HomeBeforeTheCardsAreLaidOutLeavesAtOnceWithoutAQuestion) {
  // During the introduction a tap starts the picking, so only a key reaches home there.
  struct Case {
    const char* when;
    // -1 stays on the introduction, 0 starts the picking without taking a card, 1 takes one card.
    int picks;
    uint32_t key;  // 0: the toolbar's home button
  };
  const Case cases[] = {{"introduction, Escape", -1, platform::KeyboardEvent::ESCAPE},
                        {"introduction, Back", -1, platform::KeyboardEvent::BACK},
                        {"picking, Escape", 0, platform::KeyboardEvent::ESCAPE},
                        {"picking after one card, home button", 1, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(boot()) << c.when;
    openFromMenu(2);
    if (c.picks >= 0) {
      host().tap(320, 300);
      host().step();
      for (int i = 0; i < c.picks; ++i) pick(pickableItem());
    }
    // Taken now because the reading is gone once home has been reached, while the layout it
    // borrowed the arrows from is still needed for a check below. A later reading of the same type
    // looks for its arrows there.
    auto layout = reading().interfaceLayout();
    if (c.key) {
      key(c.key);
    } else {
      pressToolbarButton("btnHome");
    }
    host().step();
    EXPECT_TRUE(onMainMenu()) << c.when;
    EXPECT_TRUE(ScreenIntro::instance().mainGroupVisible()) << c.when;
    EXPECT_FALSE(screen().confirmOverlay()) << c.when;
    EXPECT_FALSE(Overlay::instance().isEnabled) << c.when;
    EXPECT_FALSE(Overlay::instance().visible()) << c.when;
    EXPECT_TRUE(layout->getChildByName("LeftArrow")) << "arrows back in the layout";
    EXPECT_TRUE(journal().entries.empty());
    // Nothing left to act once gone.
    host().tap(320, 500);
    host().advance(2);
    EXPECT_TRUE(onMainMenu()) << c.when;
    TearDown();
    SetUp();
  }
}

// The three outcomes run in one application. EXIT ends the first reading, so a second is played;
// cancelling the entry keeps that second reading, and the third outcome goes on with it.
TEST_F(ReadingScreenTest, TheSaveQuestionsThreeOutcomes) {
  ASSERT_TRUE(boot());
  // A fixed clock lets the saved entry's time be compared exactly at the end.
  screen().clock = [] { return 1425737109000.0; };

  // EXIT: leaves without saving.
  playThreeCards();
  key(platform::KeyboardEvent::ESCAPE);
  host().step();
  ASSERT_TRUE(screen().confirmOverlay());
  EXPECT_FALSE(Overlay::instance().isEnabled);
  EXPECT_NE(screen().confirmOverlay()->message()->text().find("save"), std::string::npos);
  EXPECT_FALSE(screen().confirmOverlay()->input()->stage()) << "no input in the question";
  shot("reading-save-question");
  answerQuestion(false);
  EXPECT_TRUE(onMainMenu());
  EXPECT_FALSE(screen().confirmOverlay());
  EXPECT_TRUE(journal().entries.empty());

  // SAVE, then cancel in the entry overlay: back on the reading, the journal still offered.
  playThreeCards();
  // Kept for the last step: the cancel returns to this same reading, so the entry saved afterwards
  // must hold these cards.
  const std::string cards = reading().getCardsString();
  key(platform::KeyboardEvent::ESCAPE);
  host().step();
  answerQuestion(true);
  EXPECT_FALSE(screen().confirmOverlay());
  ASSERT_TRUE(entryOverlay() && entryOverlay()->stage());
  EXPECT_FALSE(entryOverlay()->editMode());
  EXPECT_FALSE(Overlay::instance().isEnabled);
  finishEntry("", false);
  EXPECT_TRUE(screen().visible());
  ASSERT_TRUE(screen().currentReading());
  // The flag must be down after a cancel. A save that began with the question leaves the screen,
  // while one that began with the toolbar button, in the next case, keeps the reading open.
  EXPECT_FALSE(screen().mustExit());
  EXPECT_TRUE(Overlay::instance().isEnabled);
  EXPECT_EQ(toolbar(), kLaidOut) << "the toolbar as it was before the overlay";
  EXPECT_TRUE(journal().entries.empty());

  // SAVE, then save with a topic: the entry is kept and the screen leaves.
  Overlay::instance().hideOverlay(true);
  key(platform::KeyboardEvent::ESCAPE);
  host().step();
  answerQuestion(true);
  finishEntry("Where is my path?", true);
  EXPECT_TRUE(onMainMenu());
  ASSERT_EQ(journal().entries.size(), 1u);
  const auto& entry = *journal().entries[0];
  EXPECT_EQ(entry.type, 2);
  EXPECT_EQ(entry.cards, cards);
  EXPECT_EQ(entry.question, "Where is my path?");
  EXPECT_EQ(entry.time, 1425737109000.0);
}

TEST_F(ReadingScreenTest, AfterASaveTheJournalButtonIsGoneAndHomeLeavesWithoutAQuestion) {
  ASSERT_TRUE(boot());
  playThreeCards();
  pressToolbarButton("btnJournal");
  host().step();
  ASSERT_TRUE(entryOverlay() && entryOverlay()->stage());
  finishEntry("Love", true);
  ASSERT_TRUE(screen().currentReading());
  // The mark on the reading goes with the end of the journal offer, and Escape below then asks
  // nothing. The entry count is still 1 at the end, so leaving saves nothing a second time.
  EXPECT_TRUE(reading().alreadySaved);
  EXPECT_EQ(reading().relatedQuestion, "Love");
  EXPECT_FALSE(screen().journalOffered());
  EXPECT_EQ(toolbar(), kLaidOutSaved);
  ASSERT_EQ(journal().entries.size(), 1u);
  EXPECT_EQ(journal().entries[0]->cards, reading().getCardsString());

  // The saved topic survives in the record.
  auto stored = app::ApplicationManager::instance().statusRecord();
  ASSERT_EQ(stored["journalEntries"].size(), 1u);
  EXPECT_EQ(stored["journalEntries"][0]["question"], "Love");

  Overlay::instance().hideOverlay(true);
  key(platform::KeyboardEvent::ESCAPE);
  host().step();
  EXPECT_FALSE(screen().confirmOverlay());
  EXPECT_TRUE(onMainMenu());
  EXPECT_EQ(journal().entries.size(), 1u);
}

TEST_F(ReadingScreenTest, ACardOpensOverItsSmallImageAndGrowsUprightToFullSize) {
  ASSERT_TRUE(boot());
  screen().showScreen();
  // A minus sign marks a turned card. The sign must survive from the string into the slot, the
  // open card and the last drawn card.
  screen().showReading(2, "12,-5,30", "");
  host().advance(2);
  const auto slot = reading().slots()[1];
  ASSERT_EQ(slot->cardNumber, -5);
  tapCentre(*slot);
  host().advance(0.2);
  const app::CardPtr card = screen().card();
  ASSERT_TRUE(card) << "open 0.2 s after the tap";
  EXPECT_EQ(card->number, -5);
  EXPECT_EQ(app::CardsFactory::instance().lastDrawnCard, -5);
  EXPECT_FALSE(reading().visible());
  // Over the small card: its centre, its size, turned half a circle.
  EXPECT_DOUBLE_EQ(card->x(), slot->x());
  EXPECT_DOUBLE_EQ(card->y(), slot->y());
  // Full size is 640 by 960, so the scale is the slot's share of it: a slot 160 wide would give
  // 0.25.
  EXPECT_NEAR(card->scaleX(), slot->width() / 640, 1e-9);
  EXPECT_NEAR(card->scaleY(), slot->height() / 960, 1e-9);
  EXPECT_EQ(card->rotation(), -180);
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_EQ(toolbar(), kCardOpen);
  Overlay::instance().hideOverlay(true);

  // From here the opening is sampled after 0.5, 0.9 and 1.3 s: the state is set, the turn is under
  // way, and the end is reached. The end values are compared exactly, so the last step has to land
  // on its targets and not just near them.
  host().advance(0.5);
  EXPECT_EQ(card->state, Card::STATE_FRONT_SHOWN) << "set as the zoom starts";
  host().advance(0.4);
  EXPECT_GT(card->rotation(), -180);
  EXPECT_LT(card->rotation(), 0);
  host().advance(0.4);
  EXPECT_EQ(card->x(), 320);
  EXPECT_EQ(card->y(), 480);
  EXPECT_EQ(card->scaleX(), 1);
  EXPECT_EQ(card->scaleY(), 1);
  EXPECT_EQ(card->rotation(), 0);
  shot("reading-card-open");

  // Flip, then Back: the laid-out reading with every position, label and the end message.
  pressToolbarButton("btnFlip");
  host().advance(0.7);
  EXPECT_EQ(card->state, Card::STATE_TEXT_SHOWN);
  key(platform::KeyboardEvent::BACK);
  host().step();
  EXPECT_FALSE(screen().card());
  EXPECT_TRUE(reading().visible());
  for (const auto& s : reading().slots()) EXPECT_TRUE(s->visible());
  for (const auto& label : reading().slotsLabels()) EXPECT_TRUE(label->visible());
  EXPECT_TRUE(reading().infoText()->visible());
  EXPECT_NE(info().find("flip them"), std::string::npos);
  // Index 0 puts the background behind everything else on the screen; higher up it would cover the
  // reading that has come back.
  EXPECT_EQ(screen().getChildIndex(screen().emptyBackground().get()), 0);
  EXPECT_TRUE(screen().emptyBackground()->visible());
  EXPECT_EQ(toolbar(), kLaidOutSaved) << "a replay never offers the journal";
}

TEST_F(ReadingScreenTest, HomeOnAnOpeningCardOrDuringItsZoomClosesItCleanly) {
  ASSERT_TRUE(boot());
  screen().showScreen();
  screen().showReading(1, "9", "");
  host().advance(2);
  // Together with the 0.2 s below, Escape comes 0.2, 0.5 and 1.0 s after the tap. All three rounds
  // use the same reading, so each close must leave its card ready to be tapped again. The 1.5 s
  // after the key give any movement left running the time to show itself.
  for (double wait : {0.0, 0.3, 0.8}) {
    tapCentre(*reading().slots()[0]);
    host().advance(0.2);
    ASSERT_TRUE(screen().card());
    host().advance(wait);
    key(platform::KeyboardEvent::ESCAPE);
    host().advance(1.5);
    EXPECT_FALSE(screen().card()) << wait;
    EXPECT_TRUE(reading().slots()[0]->visible());
  }
}

TEST_F(ReadingScreenTest, AReplayReturnsToItsCallerAndItsDamagedEntryStaysUntouched) {
  // Only the first string is sound for three positions. The others have too few or too many cards,
  // a field that is no number, a number out of range, zeros or nothing, and each must still end
  // with a toolbar and a way home.
  const char* strings[] = {"3,44,1", "3,44", "3,44,1,7", "3,x,1", "3,45,1", "0,0,0", ""};
  for (const char* cards : strings) {
    ASSERT_TRUE(boot()) << cards;
    auto entry = std::make_shared<app::JournalEntry>(1e12, "Topic", 2, cards);
    journal().entries.push_back(entry);
    int returned = 0;
    screen().showScreen();
    screen().setScreenCallback([&returned] { ++returned; });
    screen().showReading(entry->type, entry->cards, entry->question);
    EXPECT_FALSE(Overlay::instance().isEnabled) << "no toolbar while the cards arrive";
    host().advance(2);
    EXPECT_EQ(reading().relatedQuestion, "Topic");
    EXPECT_TRUE(Overlay::instance().isEnabled) << cards;
    EXPECT_EQ(toolbar(), kLaidOutSaved) << cards;
    pressToolbarButton("btnHome");
    host().step();
    EXPECT_EQ(returned, 1) << cards;
    EXPECT_FALSE(screen().visible()) << cards;
    EXPECT_FALSE(screen().confirmOverlay()) << cards;
    ASSERT_EQ(journal().entries.size(), 1u);
    // The pointers are compared, so an entry replaced by an equal copy would fail too.
    EXPECT_EQ(journal().entries[0], entry);
    EXPECT_EQ(entry->cards, cards);
    EXPECT_EQ(entry->question, "Topic");
    TearDown();
    SetUp();
  }
}

}  // namespace

namespace {

TEST_F(ReadingScreenTest, ArrowsShowWhereTheRowGoesOnAndGlideIt) {
  ASSERT_TRUE(boot());
  openFromMenu(1);
  host().tap(320, 300);
  host().step();
  // Centred on its middle item, the row runs past both sides.
  EXPECT_TRUE(reading().leftArrow()->visible());
  EXPECT_TRUE(reading().rightArrow()->visible());
  const double before = reading().thumbnails()->x();
  tapCentre(*reading().rightArrow());
  EXPECT_FALSE(Overlay::instance().visible()) << "an arrow hides the toolbar";
  host().advance(2);
  // Moving on to the right shifts the row itself left, so its x falls, here by more than 200.
  EXPECT_LT(reading().thumbnails()->x(), before - 200);
  EXPECT_EQ(reading().slots()[0]->cardNumber, 0) << "an arrow picks nothing";

  // Thrown to its first end, the left arrow goes.
  for (int i = 0; i < 12 && reading().leftArrow()->visible(); ++i) {
    // The loop's limit of 12 keeps an arrow that never goes from holding the test for ever; the
    // check after the loop then fails instead. The way back below allows 24, since it crosses the
    // whole row and not just half of it.
    tapCentre(*reading().leftArrow());
    host().advance(1.5);
  }
  host().advance(3);
  EXPECT_FALSE(reading().leftArrow()->visible());
  EXPECT_TRUE(reading().rightArrow()->visible());

  // Thrown to its other end, where the glide comes to rest a fraction short of the edge, the
  // right arrow goes: no arrow that leads nowhere.
  for (int i = 0; i < 24 && reading().rightArrow()->visible(); ++i) {
    tapCentre(*reading().rightArrow());
    host().advance(1.5);
  }
  host().advance(3);
  EXPECT_FALSE(reading().rightArrow()->visible());
  EXPECT_TRUE(reading().leftArrow()->visible());
  const auto& items = reading().cards();
  ASSERT_FALSE(items.empty());
  // Only the centre has to lie within the screen's width, so up to half of the card may still be
  // cut off.
  EXPECT_LE(centreOf(*items.back()).x, 640) << "the last card is in view";
}

TEST_F(ReadingScreenTest, BackRightAfterTappingALaidOutCardAsksWithoutOpeningItUnderneath) {
  ASSERT_TRUE(boot());
  // Both keys run in one application, so each round has to end on the main menu, from which
  // playThreeCards starts the next.
  for (uint32_t back : {platform::KeyboardEvent::ESCAPE, platform::KeyboardEvent::BACK}) {
    playThreeCards();
    tapCentre(*reading().slots()[1]);
    // A tapped card opens 0.2 s later. The key comes at 0.1 s, so the opening is still pending and
    // has to be dropped; the full second below would show it if it were not.
    host().advance(0.1);
    key(back);
    host().step();
    ASSERT_TRUE(screen().confirmOverlay()) << back;
    host().advance(1);
    EXPECT_FALSE(screen().card()) << "the tapped card stays closed under the question";
    EXPECT_FALSE(Overlay::instance().isEnabled) << "no toolbar beneath the modal";
    EXPECT_TRUE(reading().visible());

    // The question still answers for the reading: keep it, and the card opens again on a tap.
    answerQuestion(true);
    finishEntry("", false);
    ASSERT_TRUE(screen().currentReading());
    tapCentre(*reading().slots()[1]);
    host().advance(0.25);
    EXPECT_TRUE(screen().card()) << back;
    // The first Escape closes the card, the second asks the question.
    key(platform::KeyboardEvent::ESCAPE);
    host().advance(1.5);
    key(platform::KeyboardEvent::ESCAPE);
    host().step();
    answerQuestion(false);
    EXPECT_TRUE(onMainMenu());
  }
}

}  // namespace
