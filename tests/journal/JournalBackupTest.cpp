/*
 * Exports the journal to real files, imports it again and compares the result by entry, by saved
 * record and by bytes. Each case has a home folder of its own, and the environment points there
 * before the application boots. The cases with a full journal start from the same five readings.
 * Some call the transfer functions directly, one goes through the screen's buttons and dialogs,
 * and the PDF is judged by what command-line tools read out of it. The last case covers how an
 * entry of an unknown kind is shown and kept.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "JournalFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/Readings/JournalArchive.h"
#include "app/Readings/JournalTransfer.h"
#include "platform/native/AlertDialog.h"

namespace fs = std::filesystem;
using app::JournalEntry;
using app::JournalTransfer;

namespace {

std::string slurp(const fs::path& p) {
  // Binary mode keeps comparisons exact. A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The output of a command, run by the shell.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    // Appends by count, so zero bytes survive, and stops at the first read that returns nothing.
    // If the pipe cannot be opened the output stays empty, and the searches in it then fail.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

class JournalBackupTest : public JournalFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first because the home folder is named after its storage path.
    JournalFixture::SetUp();
    // A home of the case's own, whose user dirs name a documents folder.
    home = storage + "-home";
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Papers");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the application boots.
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      // Copies each value before setenv can invalidate the pointer from getenv. An empty optional
      // means the variable was not set, which is different from set to an empty string.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.c_str(), 1);
    // With this variable unset, the configuration folder falls back to .config under HOME, where
    // the file above was written.
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(boot());
  }
  void TearDown() override {
    // Puts back what SetUp found: a variable that was absent is removed again, not left empty.
    for (auto& [name, value] : saved)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    // With an error code remove_all reports a failure instead of throwing, so the base TearDown
    // still runs.
    std::error_code ec;
    fs::remove_all(home, ec);
    JournalFixture::TearDown();
  }

  // Readings of every kind, with topics that test the file's text: accents, quotes, markup
  // characters, a line break, none at all; cards upside down among them.
  void fillVaried() {
    const char* topics[] = {"Mon chemin \xC3\xA0 l'\xC3\xA9t\xC3\xA9", "a \"quoted\" <b>topic</b>",
                            "two\nlines", "", "Work \u2713 and home \u8A08\u753B"};
    const char* cards[] = {"12", "3,-44,1", "7,21,-5,30,16", "9,-2,40", "18"};
    // The times rise by 3.6e6, so no two are equal and the order is definite. The types run 1, 2,
    // 3, 2, 1, matching lists of one, three, five, three and one cards.
    for (int i = 0; i < 5; ++i)
      app::ApplicationManager::instance().journal.addEntry(std::make_shared<JournalEntry>(
          1.6e12 + i * 3.6e6, topics[i], i == 0 || i == 4 ? 1 : (i == 2 ? 3 : 2), cards[i]));
  }

  // Searches from the last child back and passes over alerts that are no longer open. Returns null
  // if none is open, so callers check before using it.
  std::shared_ptr<platform::AlertDialog> alert() {
    for (int i = host().stage().numChildren() - 1; i >= 0; --i)
      if (auto a = std::dynamic_pointer_cast<platform::AlertDialog>(host().stage().childAt(i)))
        if (a->isOpen()) return a;
    return nullptr;
  }
  std::vector<std::string> documents() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(home + "/Papers")) names.push_back(e.path().filename());
    // A directory is listed in no particular order. Sorted, names that differ only in their ending
    // put .json before .pdf, which the screen test relies on.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string home;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace

TEST_F(JournalBackupTest, AnExportImportedIntoAnEmptyJournalGivesItBackByteForByte) {
  fillVaried();
  const std::string first = home + "/first.json", second = home + "/second.json";
  std::string error;
  ASSERT_TRUE(JournalTransfer::exportJournal(entries(), first, false, error)) << error;
  // A copy of the list, so clearing the journal leaves these entries to compare with.
  const auto original = entries();
  entries().clear();
  size_t added = 0;
  ASSERT_TRUE(JournalTransfer::importJournal(first, added, error)) << error;
  EXPECT_EQ(added, 5u);
  ASSERT_EQ(entries().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(entries()[i]->time, original[i]->time);
    EXPECT_EQ(entries()[i]->question, original[i]->question);
    EXPECT_EQ(entries()[i]->cards, original[i]->cards);
    EXPECT_EQ(entries()[i]->type, original[i]->type);
  }
  // Saved at once, and exported again it is the same file.
  EXPECT_EQ(storedRecord()["journalEntries"].size(), 5u);
  ASSERT_TRUE(JournalTransfer::exportJournal(entries(), second, false, error)) << error;
  EXPECT_EQ(slurp(first), slurp(second));
  const nlohmann::json document = nlohmann::json::parse(slurp(first));
  EXPECT_EQ(document["format"], "soltarin-journal");
  EXPECT_EQ(document["version"], 1);
}

TEST_F(JournalBackupTest, ImportingIntoTheSameJournalAddsOnlyWhatItLacks) {
  fillVaried();
  const std::string file = home + "/journal.json";
  std::string error;
  ASSERT_TRUE(JournalTransfer::exportJournal(entries(), file, false, error)) << error;
  // Starts at a value the import must overwrite, so the 0 below proves the count was set.
  size_t added = 7;
  ASSERT_TRUE(JournalTransfer::importJournal(file, added, error)) << error;
  EXPECT_EQ(added, 0u);
  EXPECT_EQ(entries().size(), 5u);

  // One reading deleted since, one saved since: the deleted one comes back in its place by
  // time, the new one stays first, and nothing is doubled.
  const auto deleted = entries()[2];
  app::ApplicationManager::instance().journal.removeEntry(deleted);
  app::ApplicationManager::instance().journal.addEntry(
      std::make_shared<JournalEntry>(1.7e12, "since", 1, "4"));
  ASSERT_TRUE(JournalTransfer::importJournal(file, added, error)) << error;
  EXPECT_EQ(added, 1u);
  ASSERT_EQ(entries().size(), 6u);
  EXPECT_EQ(entries()[0]->question, "since");
  // Entries stand newest first. The deleted one was at index 2, and the newer "since" in front
  // moves its place to 3.
  EXPECT_EQ(entries()[3]->time, deleted->time);
  for (size_t i = 1; i < entries().size(); ++i) EXPECT_GT(entries()[i - 1]->time, entries()[i]->time);
  EXPECT_EQ(storedRecord()["journalEntries"].size(), 6u);
}

TEST_F(JournalBackupTest, ADamagedOrForeignFileIsRefusedAndChangesNothing) {
  fillVaried();
  ASSERT_TRUE(app::ApplicationManager::instance().saveAppStatus());
  // The saved record is the baseline: a refused import must leave these bytes as they are, not
  // just the entries in memory.
  const std::string record = slurp(storage + "/AppStatus.json");
  std::string good;
  {
    std::string error;
    ASSERT_TRUE(JournalTransfer::exportJournal(entries(), home + "/good.json", false, error));
    good = slurp(home + "/good.json");
  }
  // Each case pairs a file's bytes with a part of the message expected for it. Readings are
  // counted from one: in the damaged list the first is good and the second has text for a time, so
  // the message names reading 2. The last case swaps the W of "Work" for 0xFF, a byte that never
  // occurs in UTF-8.
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"not JSON", "hello", "not a journal exported by Soltarin"},
      {"cut short", good.substr(0, good.size() / 2), "not a journal exported by Soltarin"},
      {"another program's JSON", R"({"journalEntries":[]})", "not a journal exported by Soltarin"},
      {"a status record", record, "not a journal exported by Soltarin"},
      {"a newer version", R"({"format":"soltarin-journal","version":2,"journalEntries":[]})",
       "newer Soltarin"},
      {"one reading damaged",
       R"({"format":"soltarin-journal","version":1,"journalEntries":[)"
       R"({"time":1,"question":"a","cards":"1","type":1},{"time":"x","cards":"2","type":1}]})",
       "reading 2 in it is damaged"},
      {"an invalid byte", std::string(good).replace(good.find("Work"), 1, "\xFF"),
       "not a journal exported by Soltarin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = home + "/bad.json";
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes; }
    size_t added = 9;
    std::string error;
    EXPECT_FALSE(JournalTransfer::importJournal(file, added, error));
    EXPECT_EQ(added, 0u);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
    EXPECT_EQ(entries().size(), 5u);
    EXPECT_EQ(slurp(storage + "/AppStatus.json"), record);
  }
  size_t added = 0;
  std::string error;
  EXPECT_FALSE(JournalTransfer::importJournal(home + "/absent.json", added, error));
  EXPECT_FALSE(JournalTransfer::importJournal(home, added, error));  // a folder
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
  EXPECT_EQ(slurp(storage + "/AppStatus.json"), record);
}

TEST_F(JournalBackupTest, TheBookHoldsEveryTopicAndCardTitleOnAPageAReading) {
  fillVaried();
  // Written outside the case's home, which TearDown deletes, so the book is still there after the
  // run.
  const std::string file = std::string(SOLTARIN_BINARY_DIR) + "/journal-book.pdf";
  // Without this, a book left by an earlier run could satisfy the checks.
  fs::remove(file);
  std::string error;
  ASSERT_TRUE(JournalTransfer::exportJournal(entries(), file, true, error)) << error;
  EXPECT_EQ(slurp(file).substr(0, 5), "%PDF-");
  EXPECT_NE(commandOutput("pdfinfo '" + file + "'").find("Pages:           5"), std::string::npos);
  const std::string text = commandOutput("pdftotext -layout '" + file + "' -");
  for (const auto& entry : entries()) {
    // An empty topic gives nothing to search for, and one with a line break need not come out of
    // pdftotext in one piece.
    if (!entry->question.empty() && entry->question.find('\n') == std::string::npos) {
      EXPECT_NE(text.find(entry->question), std::string::npos) << entry->question;
    }
    // Walks the comma-separated list. For "3,-44,1" the start moves from 0 to 2 to 6, giving 3,
    // -44 and 1. At the last card comma is npos, so the length is larger than what is left and
    // substr stops at the end of the string.
    for (size_t start = 0;;) {
      size_t comma = entry->cards.find(',', start);
      const int card = std::stoi(entry->cards.substr(start, comma - start));
      std::string title = app::CardsFactory::instance().loadCardData(card).text1;
      // Only the part before " - " is looked for. A title without it stays whole, since find then
      // returns npos.
      title = title.substr(0, title.find(" - "));
      EXPECT_NE(text.find(title), std::string::npos) << title;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  EXPECT_NE(text.find("Heart of the Matter"), std::string::npos);  // a position's name
  EXPECT_NE(text.find("(upside down)"), std::string::npos);
  // The first page as a picture, for a person to look at.
  commandOutput("pdftoppm -png -r 60 -f 3 -l 3 '" + file + "' '" + SOLTARIN_BINARY_DIR +
                "/journal-book'");
}

TEST_F(JournalBackupTest, TheScreenExportsToTheDocumentsFolderNeverOverAFileAndImportsBack) {
  fillVaried();
  openJournal();
  // Taps at the button's centre through the host, as a user would, then advances time so that what
  // the tap started can take effect.
  auto press = [&](const platform::SimpleButtonPtr& b) {
    ASSERT_TRUE(b && b->isVisibleInTree());
    host().tap(centreOf(*b).x, centreOf(*b).y);
    host().advance(0.3);
  };
  press(journalScreen().exportButton());
  std::vector<std::string> files = documents();
  ASSERT_EQ(files.size(), 2u) << (alert() ? alert()->message() : "no message");
  EXPECT_TRUE(files[0].starts_with("Soltarin journal ") && files[0].ends_with(".json"));
  EXPECT_TRUE(files[1].starts_with("Soltarin journal ") && files[1].ends_with(".pdf"));
  auto told = alert();
  ASSERT_TRUE(told);
  EXPECT_NE(told->message().find(home + "/Papers/" + files[0]), std::string::npos);
  EXPECT_NE(told->message().find(home + "/Papers/" + files[1]), std::string::npos);
  told->dismiss();
  host().advance(0.3);
  // Kept from before the second export, to show afterwards that the first file was not rewritten.
  const std::string firstJson = slurp(home + "/Papers/" + files[0]);

  // A second export finds the names taken and picks new ones.
  press(journalScreen().exportButton());
  ASSERT_EQ(documents().size(), 4u);
  EXPECT_EQ(slurp(home + "/Papers/" + files[0]), firstJson);
  ASSERT_TRUE(alert());
  alert()->dismiss();
  host().advance(0.3);

  // Everything deleted, then the import asks and brings the readings back.
  entries().erase(entries().begin() + 1, entries().end());
  // Saves the journal cut down to one entry, so the five found in the record later must have come
  // from the import.
  ASSERT_TRUE(app::ApplicationManager::instance().saveAppStatus());
  press(journalScreen().importButton());
  auto box = questionBox();
  ASSERT_TRUE(box);
  // The first button is the one that goes ahead with the import.
  host().tap(centreOf(*box->button(0)).x, centreOf(*box->button(0)).y);
  host().advance(0.5);
  EXPECT_EQ(entries().size(), 5u);
  EXPECT_EQ(storedRecord()["journalEntries"].size(), 5u);
  ASSERT_TRUE(alert());
  // One entry was kept and is also in the file, so four of its five readings are new.
  EXPECT_NE(alert()->message().find("4 readings were added"), std::string::npos)
      << alert()->message();
  EXPECT_EQ(shownTopics().size(), 5u);
}

TEST_F(JournalBackupTest, AnEntryOfAnUnknownKindOffersNoViewAndStaysInTheRecordAsItIs) {
  // fillVaried uses kinds 1 to 3; these two lie outside them.
  for (int type : {0, 5}) {
    SCOPED_TRACE(type);
    entries().clear();
    app::ApplicationManager::instance().journal.addEntry(
        std::make_shared<JournalEntry>(1.6e12, "odd kind", type, "3,4"));
    openJournal();
    tapLine(0);
    ASSERT_TRUE(entryOverlayShown());
    EXPECT_FALSE(entryOverlay()->viewButton()->visible());
    pressOverlayButton(entryOverlay()->validateButton());
    // Read after the overlay was confirmed: passing through the screen must not turn the kind into
    // a known one or touch the cards.
    EXPECT_EQ(storedRecord()["journalEntries"][0]["type"], type);
    EXPECT_EQ(storedRecord()["journalEntries"][0]["cards"], "3,4");
    // Closes the journal so that the next round can open it afresh with its own entry.
    journalScreen().endJournal();
    host().advance(0.5);
  }
  // A known kind still offers it.
  entries().clear();
  app::ApplicationManager::instance().journal.addEntry(
      std::make_shared<JournalEntry>(1.6e12, "known", 2, "3,4,5"));
  openJournal();
  tapLine(0);
  ASSERT_TRUE(entryOverlayShown());
  // Without this check the rounds above would also pass if the button were hidden for every entry.
  EXPECT_TRUE(entryOverlay()->viewButton()->visible());
}
