/*
 * Drives the journal list and its entry overlay by simulated taps and keys, and checks the screen,
 * the entries in memory and the stored status record against each other. Cases that need saved
 * readings mostly fill the journal before booting, then go in from the main menu and turn pages,
 * edit, delete, view or leave. Waiting is done by advancing the host's clock, so a position read
 * in the middle of a move depends on the exact time advanced before it. The screen, toolbar and
 * journal are reached as shared instances, which is why cases that loop over set-ups rebuild the
 * fixture on each pass.
 */
#include <string>
#include <vector>

#include "JournalFixture.h"
#include "app/Screen/ScreenDrawCard.h"
#include "larkmoss/ui/Toast.h"
#include "platform/events/KeyboardEvent.h"

using app::Overlay;
using app::OverlayJournalEntry;
using app::ScreenIntro;
using app::ScreenJournal;

namespace {

class JournalScreenTest : public JournalFixture {};

// Both ends are included, so topics(15, 15) gives one name. The names match those made by `fill`,
// where a higher number is an older reading.
std::vector<std::string> topics(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back("entry " + std::to_string(i));
  return out;
}

TEST_F(JournalScreenTest, FifteenEntriesMakeThreePagesOfSevenNewestFirst) {
  // Seven lines to a page split 15 entries into 7, 7 and 1, so one run covers a first page, a
  // middle page and a last page that is partly empty.
  fill(15);
  ASSERT_TRUE(boot());
  openJournal();
  ScreenJournal& screen = journalScreen();
  EXPECT_TRUE(screen.visible());
  EXPECT_FALSE(ScreenIntro::instance().visible());
  EXPECT_EQ(screen.totalPages(), 3);
  EXPECT_EQ(screen.pageLabel()->text(), "1 / 3");
  // A line counts as shown when it is visible and its alpha is above 0, so this checks the order
  // and the number of filled lines at once.
  EXPECT_EQ(shownTopics(), topics(1, 7));
  EXPECT_TRUE(screen.olderButton()->visible());
  EXPECT_FALSE(screen.newerButton()->visible());
  // The date above the topic, underlined.
  EXPECT_NE(screen.lines()[0]->dateLabel()->textfield->htmlText().find("Date: "),
            std::string::npos);
  // Looked up in the HTML text because the underline is markup, which a comparison of the plain
  // label text could miss.
  EXPECT_NE(screen.lines()[0]->dateLabel()->textfield->htmlText().find("<u>"), std::string::npos);
  shot("journal-page-1");

  turnPage(screen.olderButton());
  EXPECT_EQ(screen.pageLabel()->text(), "2 / 3");
  EXPECT_EQ(shownTopics(), topics(8, 14));
  EXPECT_TRUE(screen.olderButton()->visible());
  EXPECT_TRUE(screen.newerButton()->visible());

  turnPage(screen.olderButton());
  EXPECT_EQ(screen.pageLabel()->text(), "3 / 3");
  EXPECT_EQ(shownTopics(), topics(15, 15));
  // The same line objects serve each page, so the ones left over must be cleared. `shownTopics`
  // drops a line for either reason; here both the hiding and the zero alpha are required.
  for (size_t i = 1; i < screen.lines().size(); ++i) {
    EXPECT_FALSE(screen.lines()[i]->visible()) << i;
    EXPECT_EQ(screen.lines()[i]->alpha(), 0) << i;
  }
  EXPECT_EQ(screen.lines()[0]->x(), 0);
  EXPECT_FALSE(screen.olderButton()->visible());
  EXPECT_TRUE(screen.newerButton()->visible());
  shot("journal-page-3");

  // Going back from the page with one entry must fill the six lines that were hidden there.
  turnPage(screen.newerButton());
  EXPECT_EQ(screen.pageLabel()->text(), "2 / 3");
  EXPECT_EQ(shownTopics(), topics(8, 14));
}

TEST_F(JournalScreenTest, APageTurnMovesTheLinesOneAfterAnotherAndTheEmptyOnesTogether) {
  // Eight entries leave a single one for page 2, so the turn has one filled line and six empty
  // ones.
  fill(8);
  ASSERT_TRUE(boot());
  openJournal();
  ScreenJournal& screen = journalScreen();
  const auto& lines = screen.lines();
  // Taps without waiting, unlike `turnPage`, so that the positions can be read while the lines are
  // still moving.
  auto pressOlder = [&] {
    host().tap(centreOf(*screen.olderButton()).x, centreOf(*screen.olderButton()).y);
  };
  auto pressNewer = [&] {
    host().tap(centreOf(*screen.newerButton()).x, centreOf(*screen.newerButton()).y);
  };

  // To page 2: one filled line, then the six empty ones together, 0.02 s later.
  pressOlder();
  // The first line starts with the tap itself, while the second still waits out its delay.
  EXPECT_GT(lines[0]->x(), 0);
  EXPECT_EQ(lines[1]->x(), 0);
  host().advanceFrames(1);
  EXPECT_GT(lines[1]->x(), 0);
  EXPECT_LT(lines[1]->x(), lines[0]->x());
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i]->x(), lines[1]->x()) << i;
  // At the end of its first 0.3 s the filled line takes entry 8 and comes back.
  host().advance(0.3);
  EXPECT_EQ(lines[0]->questionLabel()->text(), "entry 8");
  EXPECT_LT(lines[0]->x(), ScreenJournal::PAGE_OFFSET);
  // Leaves time for the way back to finish, so the checks below see the resting state.
  host().advance(0.5);
  EXPECT_EQ(shownTopics(), topics(8, 8));
  EXPECT_EQ(lines[0]->x(), 0);
  EXPECT_EQ(lines[0]->alpha(), 1);
  // Empty lines stay hidden at the page offset and do not return to 0. The next turn therefore
  // starts them from there.
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->x(), ScreenJournal::PAGE_OFFSET) << i;
    EXPECT_FALSE(lines[i]->visible()) << i;
  }

  // Back to page 1: seven filled lines leave to the left, each a little after the one above
  // (the hidden ones from where the last turn left them).
  pressNewer();
  host().advanceFrames(2);
  EXPECT_LT(lines[0]->x(), 0);
  EXPECT_LT(lines[1]->x(), lines[2]->x());
  EXPECT_LT(lines[2]->x(), ScreenJournal::PAGE_OFFSET);
  for (size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i]->x(), 50) << i << " waits";
  host().advance(0.8);
  EXPECT_EQ(shownTopics(), topics(1, 7));
  // Checked on all seven lines, since six of them were hidden and displaced before this turn.
  for (const auto& line : lines) EXPECT_EQ(line->x(), 0);
  for (const auto& line : lines) EXPECT_EQ(line->alpha(), 1);

  // Lines that left during a turn and are filled later without one (readings saved while
  // away) stand in their place.
  turnPage(screen.olderButton());
  pressToolbarButton("btnHome");
  host().step();
  // Six newer readings make 14 in all. They take the first six places and "entry 1" the seventh,
  // so page 2 now holds entries 2 to 8 and needs all seven lines.
  for (int i = 0; i < 6; ++i)
    app::ApplicationManager::instance().journal.addEntry(
        std::make_shared<app::JournalEntry>(1.6e12 + i, "new " + std::to_string(i), 1, "9"));
  openJournal();
  EXPECT_EQ(screen.pageLabel()->text(), "2 / 2");
  EXPECT_EQ(shownTopics(), topics(2, 8));
  // The lines are filled on opening here, without a turn to carry them home, so position, alpha
  // and visibility all have to be reset.
  for (const auto& line : lines) {
    EXPECT_EQ(line->x(), 0);
    EXPECT_EQ(line->alpha(), 1);
    EXPECT_TRUE(line->visible());
  }
}

TEST_F(JournalScreenTest, OnePageOrNoneShowsNoPageButtons) {
  struct Case {
    int entries;
    const char* label;
  };
  // Seven is the largest count that still fits on one page; zero replaces the page number with a
  // message.
  for (Case c : {Case{7, "1 / 1"}, Case{0, "Your journal is empty"}}) {
    SCOPED_TRACE(c.entries);
    // Ends the set-up the test framework made, or the previous pass made, and starts a fresh one.
    // Otherwise the empty case would still hold the seven entries. The last set-up is left for the
    // framework to tear down.
    TearDown();
    SetUp();
    fill(c.entries);
    ASSERT_TRUE(boot());
    openJournal();
    EXPECT_EQ(journalScreen().pageLabel()->text(), c.label);
    EXPECT_EQ(int(shownTopics().size()), c.entries);
    EXPECT_FALSE(journalScreen().olderButton()->visible());
    EXPECT_FALSE(journalScreen().newerButton()->visible());
    if (c.entries == 0) shot("journal-empty");
  }
}

TEST_F(JournalScreenTest, EditingATopicShowsAtOnceAndIsWrittenWithItsCharactersIntact) {
  fill(3);
  ASSERT_TRUE(boot());
  openJournal();
  // Line indexes start at 0, so this opens "entry 2", which is also `entries()[1]`.
  tapLine(1);
  ASSERT_TRUE(entryOverlayShown());
  auto overlay = entryOverlay();
  EXPECT_TRUE(overlay->editMode());
  EXPECT_EQ(overlay->getLastInputText(), "entry 2");
  EXPECT_TRUE(overlay->viewButton()->isVisibleInTree());
  EXPECT_NE(overlay->dateLabel()->text().find("Date: "), std::string::npos);
  // Mixes two-byte and four-byte UTF-8 characters with angle brackets. A hex escape takes in any
  // hex digits that follow it, so the character after each one here must not be such a digit.
  const std::string topic = "Caf\xC3\xA9 cr\xC3\xA8me \xF0\x9F\x8C\x99 <b>love</b>";
  typeTopic(topic);
  shot("journal-entry-edit");
  pressOverlayButton(overlay->validateButton());

  EXPECT_FALSE(entryOverlayShown());
  EXPECT_EQ(entries()[1]->question, topic);
  // Shown without the angle brackets, stored as typed.
  EXPECT_EQ(journalScreen().lines()[1]->questionLabel()->text(),
            "Caf\xC3\xA9 cr\xC3\xA8me \xF0\x9F\x8C\x99 blove/b");
  // `storedRecord` waits for the saving thread before it reads, so the file already holds the
  // edit.
  nlohmann::json saved = storedRecord();
  ASSERT_EQ(saved["journalEntries"].size(), 3u);
  EXPECT_EQ(saved["journalEntries"][1]["question"], topic);
  // Also goes back through the journal's own JSON reader, so writing and reading must agree on the
  // characters.
  EXPECT_EQ(app::Journal::entryFromJson(saved["journalEntries"][1])->question, topic);

  // Opened again, the field shows it cleaned too.
  tapLine(1);
  EXPECT_EQ(entryOverlay()->getLastInputText(),
            "Caf\xC3\xA9 cr\xC3\xA8me \xF0\x9F\x8C\x99 blove/b");
}

TEST_F(JournalScreenTest, DeleteAsksFirstAndOnlyYesRemovesTheEntry) {
  fill(3);
  ASSERT_TRUE(boot());
  openJournal();
  // Holding the entry keeps it alive after its deletion, so no other entry can take its address
  // and confuse the comparisons below.
  const app::JournalEntryPtr second = entries()[1];
  tapLine(1);
  pressOverlayButton(entryOverlay()->deleteButton());
  auto box = questionBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title(), "");
  EXPECT_TRUE(entryOverlayShown());
  shot("journal-delete-question");
  host().tap(centreOf(*box->button(1)).x, centreOf(*box->button(1)).y);  // NO
  host().step();
  EXPECT_TRUE(entryOverlayShown());
  EXPECT_EQ(entries().size(), 3u);

  // The first question was answered, so a new one has to be raised and looked up again.
  pressOverlayButton(entryOverlay()->deleteButton());
  box = questionBox();
  ASSERT_TRUE(box);
  host().tap(centreOf(*box->button(0)).x, centreOf(*box->button(0)).y);  // YES
  host().step();
  EXPECT_FALSE(entryOverlayShown());
  ASSERT_TRUE(larkmoss::ui::Toast::current()) << "the deletion is confirmed";
  EXPECT_EQ(larkmoss::ui::Toast::current()->text(), "Reading deleted");
  ASSERT_EQ(entries().size(), 2u);
  EXPECT_NE(entries()[0], second);
  EXPECT_NE(entries()[1], second);
  // Gives the list time to settle; "entry 3" then moves up into the place of the deleted one.
  host().advance(0.4);
  EXPECT_EQ(shownTopics(), (std::vector<std::string>{"entry 1", "entry 3"}));
  EXPECT_EQ(storedRecord()["journalEntries"].size(), 2u);
}

TEST_F(JournalScreenTest, DeletingTheLastEntriesOfTheLastPageBringsThePreviousOne) {
  fill(10);
  ASSERT_TRUE(boot());
  openJournal();
  turnPage(journalScreen().olderButton());
  EXPECT_EQ(journalScreen().pageLabel()->text(), "2 / 2");
  // Page 2 starts with entries 8, 9 and 10. Two deletions leave 9 and then 8 entries, still two
  // pages; the third leaves 7, which fit on one.
  for (const char* expected : {"2 / 2", "2 / 2", "1 / 1"}) {
    // The next entry moves up after each deletion, so the first line is the one to tap every time.
    tapLine(0);
    pressOverlayButton(entryOverlay()->deleteButton());
    auto box = questionBox();
    ASSERT_TRUE(box);
    host().tap(centreOf(*box->button(0)).x, centreOf(*box->button(0)).y);
    host().advance(0.4);
    EXPECT_EQ(journalScreen().pageLabel()->text(), expected);
  }
  EXPECT_EQ(entries().size(), 7u);
  EXPECT_EQ(shownTopics(), topics(1, 7));
  EXPECT_FALSE(journalScreen().olderButton()->visible());
}

TEST_F(JournalScreenTest, TheToolbarIsOffWhileTheEntryShowsAndBackAfter) {
  fill(2);
  ASSERT_TRUE(boot());
  openJournal();
  Overlay& toolbar = Overlay::instance();
  EXPECT_TRUE(toolbar.isEnabled);
  EXPECT_TRUE(toolbar.visible());
  EXPECT_EQ(shownButtons(), std::vector<std::string>{"btnHome"});
  tapLine(0);
  EXPECT_FALSE(toolbar.isEnabled);
  // Escape goes nowhere while the overlay shows.
  host().keyDown(platform::KeyboardEvent::ESCAPE);
  EXPECT_TRUE(journalScreen().visible());
  pressOverlayButton(entryOverlay()->validateButton());
  EXPECT_TRUE(toolbar.isEnabled);
  EXPECT_TRUE(toolbar.visible());
  // The question of a delete answered NO keeps the toolbar off until the overlay closes.
  tapLine(0);
  pressOverlayButton(entryOverlay()->deleteButton());
  // Answers NO. The entry overlay is still open beneath the question, so the toolbar may not come
  // back yet.
  host().tap(centreOf(*questionBox()->button(1)).x, centreOf(*questionBox()->button(1)).y);
  EXPECT_FALSE(toolbar.isEnabled);
  pressOverlayButton(entryOverlay()->validateButton());
  EXPECT_TRUE(toolbar.isEnabled);

  // Shown where the toolbar was off already, it stays off after.
  toolbar.disableOverlay();
  auto entry = std::make_shared<app::JournalEntry>(1.5e12, "", 1, "5");
  app::ApplicationManager::instance().journal.editEntry(&host().stage(), entry, false, nullptr);
  pressOverlayButton(entryOverlay()->deleteButton());
  EXPECT_FALSE(toolbar.isEnabled);
}

TEST_F(JournalScreenTest, ANewEntryLeftUntouchedIsSavedWithThePromptAndACancelledOneNot) {
  ASSERT_TRUE(boot());
  auto& journal = app::ApplicationManager::instance().journal;
  std::vector<int> results;
  // Collects the results in the order they arrive, for the comparison at the end of the case.
  auto record = [&](int r, const app::JournalEntryPtr&) { results.push_back(r); };

  auto cancelled = std::make_shared<app::JournalEntry>(1.5e12, "", 2, "3,44,1");
  journal.editEntry(&host().stage(), cancelled, false, record);
  auto overlay = entryOverlay();
  EXPECT_FALSE(overlay->editMode());
  EXPECT_FALSE(overlay->viewButton()->isVisibleInTree());
  EXPECT_EQ(overlay->getLastInputText(), "Enter a topic here...");
  shot("journal-new-entry");
  // An entry that is not in the journal yet has nothing to delete, so this button closes the
  // overlay at once.
  pressOverlayButton(overlay->deleteButton());  // CANCEL, without a question
  EXPECT_FALSE(questionBox());
  EXPECT_FALSE(larkmoss::ui::Toast::current()) << "nothing was done";
  EXPECT_TRUE(journal.entries.empty());

  auto untouched = std::make_shared<app::JournalEntry>(1.5e12, "", 2, "3,44,1");
  journal.editEntry(&host().stage(), untouched, false, record);
  pressOverlayButton(entryOverlay()->validateButton());  // SAVE
  ASSERT_EQ(journal.entries.size(), 1u);
  ASSERT_TRUE(larkmoss::ui::Toast::current()) << "the save is confirmed";
  EXPECT_EQ(larkmoss::ui::Toast::current()->text(), "Saved to your journal");
  // The wait is worked out from the toast's own constants, so it follows if they change.
  host().advance(larkmoss::ui::Toast::SHOW_SECONDS + 3 * larkmoss::ui::Toast::FADE_SECONDS);
  EXPECT_FALSE(larkmoss::ui::Toast::current()) << "and goes by itself";
  EXPECT_EQ(journal.entries[0], untouched);
  EXPECT_EQ(untouched->question, "Enter a topic here...");

  // Touching the field takes the prompt away.
  auto typed = std::make_shared<app::JournalEntry>(1.6e12, "", 1, "12");
  journal.editEntry(&host().stage(), typed, false, record);
  // Focuses the field and empties it, so "Work" typed next is the whole topic and not an addition
  // to the prompt.
  typeTopic("");
  host().typeText("Work");
  pressOverlayButton(entryOverlay()->validateButton());
  EXPECT_EQ(typed->question, "Work");
  EXPECT_EQ(journal.entries.front(), typed);
  // The cancelled entry reports to the callback too, though it was not added to the journal.
  EXPECT_EQ(results,
            (std::vector<int>{OverlayJournalEntry::RESULT_CANCEL, OverlayJournalEntry::RESULT_SAVE,
                              OverlayJournalEntry::RESULT_SAVE}));
  EXPECT_EQ(storedRecord()["journalEntries"].size(), 2u);
}

TEST_F(JournalScreenTest, ViewShowsTheSavedReadingAndLeavingItComesBackToTheSamePage) {
  fill(9);
  // Index 8 is "entry 9", the second line of page 2, which is the line tapped below. The negative
  // number checks that the sign survives the way to the reading screen.
  entries()[8]->cards = "-7,20,33";
  entries()[8]->type = 2;
  ASSERT_TRUE(boot());
  openJournal();
  turnPage(journalScreen().olderButton());
  tapLine(1);
  pressOverlayButton(entryOverlay()->viewButton());
  app::ScreenDrawCard& reading = app::ScreenDrawCard::instance();
  EXPECT_TRUE(reading.visible());
  EXPECT_FALSE(journalScreen().visible());
  ASSERT_TRUE(reading.currentReading());
  EXPECT_EQ(reading.currentReading()->getCardsString(), "-7,20,33");
  // The offer is checked after three seconds, so one that came up with a delay would be noticed as
  // well.
  host().advance(3);
  shot("journal-view-reading");
  EXPECT_FALSE(reading.journalOffered());

  // From a saved reading, home leads back to the journal on the page it was left on, not to the
  // main menu.
  pressToolbarButton("btnHome");
  host().advance(0.5);
  EXPECT_FALSE(reading.visible());
  EXPECT_TRUE(journalScreen().visible());
  EXPECT_EQ(journalScreen().pageLabel()->text(), "2 / 2");
  EXPECT_EQ(shownTopics(), topics(8, 9));
  EXPECT_EQ(shownButtons(), std::vector<std::string>{"btnHome"});
}

TEST_F(JournalScreenTest, HomeBackAndEscapeLeaveForTheMainMenu) {
  struct Case {
    const char* profile;
    const char* how;
  };
  for (Case c : {Case{"windows", "home"}, Case{"windows", "escape"}, Case{"android", "back"}}) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    ASSERT_TRUE(boot(c.profile));
    openJournal();
    ASSERT_TRUE(journalScreen().visible());
    // Compared as a std::string, because == on two C strings would compare their addresses.
    if (std::string(c.how) == "home")
      pressToolbarButton("btnHome");
    else
      host().keyDown(std::string(c.how) == "escape" ? platform::KeyboardEvent::ESCAPE
                                                    : platform::KeyboardEvent::BACK);
    host().step();
    EXPECT_FALSE(journalScreen().visible());
    EXPECT_TRUE(ScreenIntro::instance().visible());
    EXPECT_TRUE(ScreenIntro::instance().mainGroupVisible());
    EXPECT_FALSE(Overlay::instance().isEnabled);
    // Leaving the journal by escape or back must not also count as a request to quit the app.
    EXPECT_FALSE(host().exitRequested());
  }
}

}  // namespace
