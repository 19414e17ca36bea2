/*
 * Checks the reading journal: the order of its entries, removal, the effect of each editor result,
 * the stored JSON form and the displayed dates. Most changes go through afterEdition, which alters
 * the list first and then asks for a save if the result calls for one. The application's journal
 * ends up in the AppStatus record, written on another thread, so reading it back must wait for
 * pending saves. A journal standing on its own hands the save to a function given by its owner.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCoreFixture.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Readings/Journal.h"
#include "app/Tools/StringsManager.h"
#include "platform/display/Sprite.h"
#include "platform/io/RecordStore.h"
#include "support/ScopedTz.h"

using app::ApplicationManager;
using app::Journal;
using app::JournalEntry;
using app::JournalEntryPtr;
using nlohmann::json;

namespace {

class JournalTest : public AppCoreTest {
 protected:
  // Must be called again after a restart or a registry reset, because a manager reference obtained
  // earlier then refers to a destroyed object.
  ApplicationManager& start() {
    auto stage = std::make_shared<platform::Stage>();
    stage->setStageSize(1080, 1920);
    auto& manager = ApplicationManager::instance();
    manager.initApplication(stage, std::make_shared<platform::Sprite>(), 640, 960);
    return manager;
  }
  // Reading without finishing the saves first could return the record as it was before the change
  // under test.
  json storedRecord() {
    // Saves are written on a thread of their own.
    ApplicationManager::instance().finishSaves();
    return platform::RecordStore(storage).read("AppStatus");
  }

  // Each call makes a new object, so two calls with equal arguments give entries that removal
  // treats as different.
  static JournalEntryPtr entry(double time, const std::string& question, int type = 2,
                               const std::string& cards = "1,2,3") {
    return std::make_shared<JournalEntry>(time, question, type, cards);
  }
  static std::vector<std::string> questions(const Journal& journal) {
    std::vector<std::string> out;
    for (const auto& e : journal.entries) out.push_back(e->question);
    return out;
  }
};

using testsupport::ScopedTz;

// Entry times are milliseconds since the Unix epoch held in a double; one day after the epoch is
// 86400000.
double utcMilliseconds(std::chrono::sys_seconds t) {
  return double(
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

TEST_F(JournalTest, SavedEntriesComeFirstAndKeepTheirOrderAcrossARestart) {
  ApplicationManager& m = start();
  // Whole numbers of this size fit a double exactly, which is why the time can be compared for
  // equality after the restart.
  for (int i = 1; i <= 3; ++i) {
    m.journal.afterEdition(entry(1.4e12 + i, "topic " + std::to_string(i), i, std::to_string(i)),
                           app::OverlayJournalEntry::RESULT_SAVE);
  }
  EXPECT_EQ(questions(m.journal), (std::vector<std::string>{"topic 3", "topic 2", "topic 1"}));

  restart();
  ApplicationManager& next = start();
  EXPECT_EQ(questions(next.journal), (std::vector<std::string>{"topic 3", "topic 2", "topic 1"}));
  // The front entry is the one saved last, with i = 3, so time, type and cards must all carry that
  // 3.
  EXPECT_EQ(next.journal.entries[0]->time, 1.4e12 + 3);
  EXPECT_EQ(next.journal.entries[0]->type, 3);
  EXPECT_EQ(next.journal.entries[0]->cards, "3");
}

TEST_F(JournalTest, RemovalGoesByIdentityNotByContents) {
  Journal journal;
  JournalEntryPtr a = entry(1, "a"), b = entry(2, "b");
  journal.addEntry(a);
  journal.addEntry(b);
  journal.addEntry(a);  // the same object twice: only the first goes
  // An entry with equal contents but another address removes nothing, and neither does null, so
  // the count stays 3.
  journal.removeEntry(entry(1, "a"));
  journal.removeEntry(nullptr);
  EXPECT_EQ(journal.entries.size(), 3u);
  // The list reads a, b, a from either end. Dropping the first a leaves b, a; dropping the last
  // would leave a, b, and dropping both would leave b alone.
  journal.removeEntry(a);
  ASSERT_EQ(journal.entries.size(), 2u);
  EXPECT_EQ(journal.entries[0], b);
  EXPECT_EQ(journal.entries[1], a);
}

TEST_F(JournalTest, EachResultChangesTheListAndWritesTheRecordAsItShould) {
  // The row says whether the edited entry is in the list before and after the result is handled,
  // and whether the record is written again.
  struct Case {
    int result;
    bool inListBefore;
    bool inListAfter;
    bool saves;
  };
  const Case cases[] = {
      {0, false, false, false},  // a new entry cancelled
      {1, true, true, true},     // view: the topic may have changed
      {2, true, true, true},     // validate
      {3, true, false, true},    // delete
      {4, false, true, true},    // save a new entry
      {7, true, true, false},    // unknown: nothing
      {-1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // Each row gets new services and an empty folder; otherwise the marker written by one row
    // would still be in the record when the next row is judged.
    larkmoss::tools::SingletonRegistry::resetAll();
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    ApplicationManager& m = start();
    JournalEntryPtr older = entry(1, "older");
    m.journal.addEntry(older);
    JournalEntryPtr edited = entry(2, "edited");
    if (c.inListBefore) m.journal.addEntry(edited);
    // This baseline record holds the old question and no marker. Without it a row that must not
    // save would have nothing to compare with.
    ASSERT_TRUE(m.saveAppStatus());
    edited->question = "changed";
    // Anything saved now carries the marker.
    m.lastUsedFrom = "marker";

    m.journal.afterEdition(edited, c.result);

    // The edited entry is expected at the front or nowhere, while the older one stays at the back
    // in each row.
    const bool inList = !m.journal.entries.empty() && m.journal.entries.front() == edited;
    EXPECT_EQ(inList, c.inListAfter);
    EXPECT_EQ(m.journal.entries.back(), older);
    json saved = storedRecord();
    // The marker was set in memory after the baseline, so it can reach the record only through a
    // save made by afterEdition.
    EXPECT_EQ(saved["lastUsedFrom"] == "marker", c.saves);
    if (c.saves) {
      // After a deletion the older entry is left alone, giving 1; otherwise both entries are
      // stored, the edited one first with its changed question.
      ASSERT_EQ(saved["journalEntries"].size(), c.inListAfter ? 2u : 1u);
      if (c.inListAfter) {
        EXPECT_EQ(saved["journalEntries"][0]["question"], "changed");
      }
    }
  }
}

TEST_F(JournalTest, AJournalOfItsOwnSavesItsStoredFormThroughItsOwnersFunction) {
  Journal journal;
  std::vector<json> saves;
  // The function captures the journal by reference and writes it out when called, so each stored
  // form shows the list after the change. Its return value tells whether the save worked: true for
  // the first and third, false for the second.
  journal.setSaveFunction([&] {
    saves.push_back(journal.toJson());
    return saves.size() != 2;  // the second save is refused
  });
  JournalEntryPtr first = entry(1.4e12, "first", 1, "7");
  journal.afterEdition(first, app::OverlayJournalEntry::RESULT_SAVE);
  journal.afterEdition(entry(1.5e12, "second", 3, "-4,5,6"),
                       app::OverlayJournalEntry::RESULT_SAVE);
  // A refused save leaves the list as it is; the next change saves it whole.
  ASSERT_EQ(questions(journal), (std::vector<std::string>{"second", "first"}));
  // Deleting the first entry triggers the third save, which holds just "second", although the save
  // that should have stored it earlier was refused.
  journal.afterEdition(first, app::OverlayJournalEntry::RESULT_DELETE);
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[0].size(), 1u);
  EXPECT_EQ(saves[1].size(), 2u);
  EXPECT_EQ(saves[2], json::array({Journal::entryToJson(*journal.entries[0])}));

  // The stored form reads back as the same entries; what is not an entry is skipped.
  json stored = saves[1];
  // The array now has three elements, of which the plain string must be passed over without
  // disturbing the two entries.
  stored.push_back("not an entry");
  Journal again;
  again.readJson(stored);
  ASSERT_EQ(questions(again), (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(again.entries[0]->cards, "-4,5,6");
  EXPECT_EQ(again.entries[1]->type, 1);
  // Something other than an array counts as an empty journal: the entries read before are cleared,
  // not kept.
  again.readJson(json::object());
  EXPECT_TRUE(again.entries.empty());
  // With no function given a change stays in memory.
  again.afterEdition(first, app::OverlayJournalEntry::RESULT_SAVE);
  EXPECT_EQ(again.entries.size(), 1u);
}

TEST_F(JournalTest, DatesShowInTheLanguageAndTheLocalZone) {
  using namespace std::chrono;
  // The expected texts below hold in this zone alone: 08:30 UTC has to appear as 09:30.
  ScopedTz tz("Europe/Paris");
  // Local times in Paris: UTC+1 in winter and spring before the clocks change.
  const double thursday = utcMilliseconds(sys_days{2015y / January / 1} + 8h + 30min);
  const double saturday = utcMilliseconds(sys_days{2015y / March / 7} + 13h + 5min + 9s);
  auto& strings = app::StringsManager::instance();
  strings.currentLocale = "en";
  EXPECT_EQ(JournalEntry::formatDate(thursday), "Thu 15/01/01, 09:30:00AM");
  // The hour stays on the 24-hour clock even with the suffix, so this reads 14 with PM and not 02.
  EXPECT_EQ(JournalEntry::formatDate(saturday), "Sat 15/03/07, 14:05:09PM");
  strings.currentLocale = "fr";
  const std::string french = JournalEntry::formatDate(thursday);
  // Finding the text at position 0 is a test of how the string starts. Day name and date are
  // checked apart, which leaves room for what may stand between them; in French the date runs day,
  // month, year.
  EXPECT_EQ(french.rfind("jeu.", 0), 0u) << french;
  EXPECT_NE(french.find(" 01/01/15, 09:30:00"), std::string::npos) << french;
  EXPECT_NE(JournalEntry::formatDate(saturday).find(" 07/03/15, 14:05:09"), std::string::npos);
  // Any other language is shown as in English.
  strings.currentLocale = "de";
  EXPECT_EQ(JournalEntry::formatDate(saturday), "Sat 15/03/07, 14:05:09PM");
}

}  // namespace
