/*
 * Checks how the application manager fits its layout to a screen and how it loads, repairs and
 * saves its stored record. Most cases put a record or raw bytes into their own storage folder,
 * call start(), then look at the manager's fields, the problems gathered by the environment and
 * the files left behind. restart() drops the singletons but keeps the folder, so a second start()
 * stands for the next run. Device, environment and folder have to be set before start(), which
 * loads the record. One case runs this program again as a child process, because it needs a user
 * without root's rights.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCoreFixture.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/WebServices.h"
#include "platform/base/ProgramInfo.h"
#include "platform/display/Sprite.h"
#include "platform/io/RecordStore.h"
#include "platform/native/DeviceProfile.h"
#include "support/DeviceTweaks.h"
#include "support/OwnCase.h"

using app::ApplicationManager;
using app::JournalEntry;
using nlohmann::json;

namespace {

class ApplicationManagerTest : public AppCoreTest {
 protected:
  // Starts the manager on a screen of `width` x `height` pixels (the outer window on desktop).
  ApplicationManager& start(int width = 1080, int height = 1920) {
    auto stage = std::make_shared<platform::Stage>();
    // The answer follows the current device profile, so a case that wants another device sets it
    // first. On desktop the stage gets the window less 16 by 39 pixels: 466 x 1013 becomes 450 x
    // 974.
    if (larkmoss::tools::PlatformManager::instance().isDesktopOS()) {
      env->outerWindowWidth = width;
      env->outerWindowHeight = height;
      stage->setStageSize(width - 16, height - 39);
    } else {
      stage->setStageSize(width, height);
    }
    auto& manager = ApplicationManager::instance();
    manager.initApplication(stage, std::make_shared<platform::Sprite>(), 640, 960);
    return manager;
  }

  // Reads through a store of its own, so a check sees what is on disk and not what the manager
  // holds in memory.
  json storedRecord() { return platform::RecordStore(storage).read("AppStatus"); }
  void storeRecord(const json& record) {
    ASSERT_TRUE(platform::RecordStore(storage).write("AppStatus", record));
  }
};

// One row of the scaling table: the device, the size handed to start(), then the expected fields.
// Rows are filled by position, so a new member has to be added to each row at the same place.
struct ScreenCase {
  const char* name;
  bool desktop;
  bool notch;
  int width, height;
  int screenWidth, screenHeight;
  double yScale;
  int top, bottom, zone;
  double deckScaleX, deckScaleY;
};

TEST_F(ApplicationManagerTest, ScalingFieldsFollowTheScreen) {
  // YScale is (width / 640) / (height / 960): for the phone 1.6875 / 2 = 0.84375, for the tablet
  // 2.4 / 2.1333 = 1.125. Up to 1 the deck shrinks in height by that factor; above 1 it keeps its
  // height and shrinks in width by the inverse, 0.8889 for the tablet. The notch takes 40 and 52
  // off the 960 units, leaving a zone of 868, and 868 / 960 of 2436 pixels is the 2202.55 below.
  const ScreenCase cases[] = {
      {"desktop window", true, false, 466, 1013, 450, 974, 675.0 / 974, 0, 0, 960, 1, 675.0 / 974},
      {"phone", false, false, 1080, 1920, 1080, 1920, 0.84375, 0, 0, 960, 1, 0.84375},
      {"tablet", false, false, 1536, 2048, 1536, 2048, 1.125, 0, 0, 960, 640.0 * 2048 / 960 / 1536,
       1},
      // The zone is 2202 whole pixels (2202.55 cut), so deckScaleY is 1687.5 / 2202.
      {"notched phone", false, true, 1125, 2436, 1125, 2436, 1687.5 / 2436, 40, 52, 868, 1,
       1687.5 / 2202},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is a singleton, so without this the second row would meet the instance set up
    // for the first.
    larkmoss::tools::SingletonRegistry::resetAll();
    // A copy, so that setting the notch does not alter the profile that byName() hands out to
    // others.
    auto profile = *platform::DeviceProfile::byName(c.desktop ? "windows" : "android");
    profile.notch = c.notch;
    platform::DeviceProfile::setCurrent(profile);
    ApplicationManager& m = start(c.width, c.height);
    EXPECT_EQ(m.initialWidth, 640);
    EXPECT_EQ(m.initialHeight, 960);
    EXPECT_EQ(m.screenWidth, c.screenWidth);
    EXPECT_EQ(m.screenHeight, c.screenHeight);
    EXPECT_NEAR(m.YScale, c.yScale, 1e-12);
    EXPECT_EQ(m.safeTopMargin, c.top);
    EXPECT_EQ(m.safeBottomMargin, c.bottom);
    EXPECT_EQ(m.appScreenZoneHeight, c.zone);
    EXPECT_NEAR(m.deckScaleX, c.deckScaleX, 1e-12);
    EXPECT_NEAR(m.deckScaleY, c.deckScaleY, 1e-12);
    EXPECT_EQ(m.extraBorderWidth, 0);
    EXPECT_EQ(m.extraBorderHeight, 0);
  }
}

TEST_F(ApplicationManagerTest, KeepsTheStageAndProbesTheNativeServicesOnce) {
  ApplicationManager& m = start();
  ASSERT_NE(m.stage, nullptr);
  EXPECT_EQ(m.stage->stageWidth(), 1080);
  EXPECT_EQ(env->nativeServicesProbes, 1);
}

TEST_F(ApplicationManagerTest, AScreenOfNoSizeLeavesTheScalesAtOne) {
  // The scale divides a width ratio by a height ratio, which would be 0 / 0 here; a NaN would then
  // spread to whatever is laid out with it.
  ApplicationManager& m = start(0, 0);
  EXPECT_EQ(m.YScale, 1);
  EXPECT_EQ(m.deckScaleX, 1);
  EXPECT_EQ(m.deckScaleY, 1);
}

TEST_F(ApplicationManagerTest, FirstRunWritesTheRecordAtOnceAndTheNextRunIsNotFirst) {
  ApplicationManager& first = start();
  EXPECT_TRUE(first.firstRun);
  EXPECT_EQ(first.lastUsedEmail, "");
  EXPECT_EQ(first.lastUsedFrom, "");
  EXPECT_TRUE(first.journal.entries.empty());
  // Compares the whole object, so an added or missing key fails as well. The case itself has not
  // called saveAppStatus(): start() wrote this.
  EXPECT_EQ(storedRecord(), json({{"journalEntries", json::array()},
                                  {"lastUsedEmail", ""},
                                  {"lastUsedFrom", ""},
                                  {"lastServerMessageDate", nullptr}}));

  restart();
  EXPECT_FALSE(start().firstRun);
}

TEST_F(ApplicationManagerTest, EntriesWithoutLastUsedEmailCountAsAFirstRunAndAreKept) {
  storeRecord({{"lastUsedFrom", "Ann"},
               {"journalEntries",
                {{{"time", 2000.0}, {"question", "new"}, {"type", 3}, {"cards", "4,5,6"}},
                 {{"time", 1000.0}, {"question", "old"}, {"type", 1}, {"cards", "7"}}}}});
  ApplicationManager& m = start();
  // The missing lastUsedEmail alone decides this. The sender name is then emptied too, although
  // the record had "Ann", while the journal is kept in its stored order.
  EXPECT_TRUE(m.firstRun);
  EXPECT_EQ(m.lastUsedFrom, "");
  ASSERT_EQ(m.journal.entries.size(), 2u);
  EXPECT_EQ(m.journal.entries[0]->question, "new");
  EXPECT_EQ(m.journal.entries[1]->question, "old");

  json saved = storedRecord();
  EXPECT_EQ(saved["lastUsedEmail"], "");
  EXPECT_EQ(saved["lastUsedFrom"], "");
  ASSERT_EQ(saved["journalEntries"].size(), 2u);
  EXPECT_EQ(saved["journalEntries"][0],
            json({{"time", 2000.0}, {"question", "new"}, {"type", 3}, {"cards", "4,5,6"}}));
}

namespace {

// Fifteen readings as the application writes them; `topic` stands for the seventh's question,
// written into the file as it is (escapes, raw bytes and all).
std::string journalText(const std::string& topic, const std::string& time7 = "7000") {
  // Put together as text, since a JSON writer would refuse or escape the very damage the cases
  // need. time7 goes in without quotes, which lets a number such as 1e400 stand there.
  std::string text = "{\"journalEntries\":[";
  for (int i = 1; i <= 15; ++i) {
    if (i > 1) text += ",";
    text += "{\"time\":" + (i == 7 ? time7 : std::to_string(i * 1000)) + ",\"question\":\"" +
            (i == 7 ? topic : "topic " + std::to_string(i)) + "\",\"cards\":\"" +
            std::to_string(i) + "\",\"type\":1}";
  }
  return text + "],\"lastUsedEmail\":\"me@example.org\",\"lastUsedFrom\":\"Me\"}\n";
}

// Puts the byte order mark first and widens each character with a zero byte: "{" becomes 7B 00 in
// little endian and 00 7B in big endian. This holds for ASCII input only.
std::string utf16(const std::string& ascii, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

}  // namespace

TEST_F(ApplicationManagerTest, ADamagedRecordIsSalvagedEntryByEntryToldOnceAndSavedAgain) {
  const std::string record = storage + "/AppStatus.json";
  // An unreadable byte or lone surrogate should cost one replacement character (EF BF BD) and not
  // the entry; the overlong pair counts as two bad bytes. The raw NUL needs the explicit length
  // 10, as a plain literal would end at it. "cut short" stops 14 characters before "topic 12",
  // inside that entry's time (1200 of 12000), so the 11 entries before it are whole.
  struct Case {
    const char* name;
    std::string bytes;
    size_t recovered;
    std::string seventh;  // its topic once recovered
  } cases[] = {
      {"invalid UTF-8 byte", journalText("bad \xFF byte"), 15, "bad \xEF\xBF\xBD byte"},
      {"raw NUL", journalText(std::string("nul \0 here", 10)), 15, "nul \xEF\xBF\xBD here"},
      {"lone surrogate escape", journalText("lone \\ud800 half"), 15, "lone \xEF\xBF\xBD half"},
      {"overlong UTF-8", journalText("over \xC0\xAF long"), 15,
       "over \xEF\xBF\xBD\xEF\xBF\xBD long"},
      {"number out of range", journalText("huge time", "1e400"), 15, "huge time"},
      {"UTF-16 little endian", utf16(journalText("sixteen"), true), 15, "sixteen"},
      {"UTF-16 big endian", utf16(journalText("sixteen"), false), 15, "sixteen"},
      {"one entry broken", journalText("broken\", 3,, {"), 14, ""},
      {"cut short", journalText("topic 7").substr(0, journalText("topic 7").find("topic 12") - 14),
       11, "topic 7"},
      {"not JSON at all", "\x01\x02 nothing to read", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // restart() copies the environment, so problems told in the previous round would otherwise be
    // counted again. The folder is emptied next for a like reason: the copy checked below has to
    // be number 1 in each round.
    env->problems.clear();
    for (auto& e : std::filesystem::directory_iterator(storage))
      std::filesystem::remove_all(e.path());
    { std::ofstream(record, std::ios::binary) << c.bytes; }
    ApplicationManager& m = start();
    ASSERT_EQ(m.journal.entries.size(), c.recovered);
    // Only with all fifteen back is index 6 known to be the seventh reading; with the broken one
    // left out, "topic 8" moves up to that place.
    if (c.recovered >= 15) {
      EXPECT_EQ(m.journal.entries[6]->question, c.seventh);
      EXPECT_EQ(m.journal.entries[14]->question, "topic 15");
    }
    // Told once, with the count and where the damaged copy is; that copy is the file as it was.
    ASSERT_EQ(env->problems.size(), 1u);
    EXPECT_EQ(env->problems[0].first, "Your journal was damaged");
    const std::string& text = env->problems[0].second;
    const std::string count = c.recovered == 0 ? "No reading could be recovered"
                                               : std::to_string(c.recovered) + " readings were recovered";
    EXPECT_NE(text.find(count), std::string::npos) << text;
    EXPECT_NE(text.find(record + ".damaged-1"), std::string::npos) << text;
    std::ifstream damaged(record + ".damaged-1", std::ios::binary);
    // Byte for byte, hence the binary streams: the copy must keep the damage, not the repaired
    // text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), c.bytes);
    // The recovered journal is saved at once, and the next run reads it without a word.
    EXPECT_EQ(storedRecord()["journalEntries"].size(), c.recovered);
    restart();
    env->problems.clear();
    EXPECT_EQ(start().journal.entries.size(), c.recovered);
    EXPECT_TRUE(env->problems.empty());
  }
}

TEST_F(ApplicationManagerTest, ARecordThatIsALinkIsTakenInAndStoredAsAFileOfItsOwn) {
  const std::string record = storage + "/AppStatus.json";
  const std::string elsewhere = storage + "/elsewhere.json";
  { std::ofstream(elsewhere, std::ios::binary) << journalText("linked"); }
  // The journal behind the link is sound, so what gets reported is the link itself and not its
  // contents.
  ASSERT_EQ(symlink(elsewhere.c_str(), record.c_str()), 0);
  ApplicationManager& m = start();
  ASSERT_EQ(m.journal.entries.size(), 15u);
  EXPECT_EQ(m.lastUsedEmail, "me@example.org");
  ASSERT_EQ(env->problems.size(), 1u);
  EXPECT_NE(env->problems[0].second.find("was a link"), std::string::npos);
  EXPECT_NE(env->problems[0].second.find("15 readings were recovered"), std::string::npos);
  struct stat info {};
  // lstat() looks at the name itself; stat() would follow a link and report a regular file in
  // either case.
  ASSERT_EQ(lstat(record.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(lstat((record + ".damaged-1").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // The file it led to is not touched.
  std::ifstream in(elsewhere, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), journalText("linked"));
}

TEST_F(ApplicationManagerTest, StoredEntriesAreReadFieldByField) {
  storeRecord({{"lastUsedEmail", "a@b.example"},
               {"journalEntries",
                {{{"time", 5.0}, {"type", 2}, {"cards", "1,2,3"}},
                 "not an entry",
                 {{"time", "soon"}, {"question", 7}, {"type", 1e300}, {"cards", nullptr}},
                 {{"time", 9.0}, {"question", "q"}, {"type", 4.0}, {"cards", "8"}}}}});
  ApplicationManager& m = start();
  EXPECT_FALSE(m.firstRun);
  // Four array items give three entries: the bare string is skipped, while an object with bad
  // fields stays and gets defaults for them.
  ASSERT_EQ(m.journal.entries.size(), 3u);
  const JournalEntry& noQuestion = *m.journal.entries[0];
  EXPECT_EQ(noQuestion.time, 5.0);
  EXPECT_EQ(noQuestion.question, "");
  EXPECT_EQ(noQuestion.type, 2);
  EXPECT_EQ(noQuestion.cards, "1,2,3");
  const JournalEntry& wrongTypes = *m.journal.entries[1];
  EXPECT_EQ(wrongTypes.time, 0);
  EXPECT_EQ(wrongTypes.question, "");
  // 1e300 is a number but does not fit an int, and converting it would be undefined behaviour, so
  // it has to come out as 0. The 4.0 further down is whole and in range and is taken as 4.
  EXPECT_EQ(wrongTypes.type, 0);
  EXPECT_EQ(wrongTypes.cards, "");
  EXPECT_EQ(m.journal.entries[2]->type, 4);
}

TEST_F(ApplicationManagerTest, EverythingSavedComesBackInTheNextRun) {
  ApplicationManager& m = start();
  m.lastUsedEmail = "reader@mail.example";
  m.lastUsedFrom = "Ann";
  // Held by another singleton but stored in the same record; restart() drops both, so the value
  // checked later can only come from the file.
  larkmoss::tools::WebServices::instance().lastServerMessageDate = "2015-03-07";
  for (int i = 1; i <= 3; ++i)
    m.journal.entries.insert(
        m.journal.entries.begin(),
        std::make_shared<JournalEntry>(1.4e12 + i, "topic " + std::to_string(i), i,
                                       std::to_string(i) + ",-9"));
  ASSERT_TRUE(m.saveAppStatus());

  restart();
  ApplicationManager& next = start();
  EXPECT_FALSE(next.firstRun);
  EXPECT_EQ(next.lastUsedEmail, "reader@mail.example");
  EXPECT_EQ(next.lastUsedFrom, "Ann");
  EXPECT_EQ(larkmoss::tools::WebServices::instance().lastServerMessageDate, "2015-03-07");
  ASSERT_EQ(next.journal.entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const JournalEntry& e = *next.journal.entries[i];
    // Entries were inserted at the front, so the last one, i = 3, comes first. Whole numbers of
    // this size are exact in a double, which allows the comparison without a tolerance.
    EXPECT_EQ(e.time, 1.4e12 + 3 - i);
    EXPECT_EQ(e.question, "topic " + std::to_string(3 - i));
    EXPECT_EQ(e.type, 3 - i);
    EXPECT_EQ(e.cards, std::to_string(3 - i) + ",-9");
  }
}

TEST_F(ApplicationManagerTest, AFolderWhereNothingCanBeSavedIsReportedOnce) {
  // A storage "folder" that is a plain file, or a device: nothing can be written below it, even
  // by root.
  { std::ofstream(storage + "/blocker") << "x"; }
  for (std::string folder : {storage + "/blocker", std::string("/dev/null")}) {
    SCOPED_TRACE(folder);
    restart();
    env->problems.clear();
    // Only the path setting changes. The fixture's storage member keeps the temporary folder, and
    // that is what TearDown() deletes, so it must not be pointed at /dev/null here.
    platform::AppPaths::shared().setStorageFolder(folder);
    ApplicationManager& m = start();
    EXPECT_TRUE(m.firstRun);
    // The first run's own save failed and said so.
    ASSERT_EQ(env->problems.size(), 1u);
    EXPECT_NE(env->problems[0].second.find(folder), std::string::npos) << env->problems[0].second;
    m.journal.entries.push_back(std::make_shared<JournalEntry>(1.0, "kept", 1, "1"));
    // Both saves fail, but the failure was already told at start, so the count of problems stays
    // at 1 for this run.
    EXPECT_FALSE(m.saveAppStatus());
    EXPECT_FALSE(m.saveAppStatus());
    EXPECT_EQ(env->problems.size(), 1u);
    // The run goes on with what it has.
    EXPECT_EQ(m.journal.entries.size(), 1u);
  }
  std::ifstream in(storage + "/blocker");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

TEST_F(ApplicationManagerTest, ARecordThatCannotBeReadIsReportedAndNeverSavedOver) {
  const std::string record = storage + "/AppStatus.json";
  struct Case {
    const char* name;
    std::function<int()> make;
  } cases[] = {
      {"FIFO", [&] { return mkfifo(record.c_str(), 0600); }},  // opened blocking, it would hang
      {"folder", [&] { return mkdir(record.c_str(), 0700); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    env->problems.clear();
    // Clears what the previous round made; mkdir() would fail on a name that still holds the FIFO.
    std::filesystem::remove_all(record);
    ASSERT_EQ(c.make(), 0);
    ApplicationManager& m = start();
    // Something is there but cannot be read, which must be kept apart from no record at all: the
    // latter is a first run, and a first run saves at once.
    EXPECT_TRUE(m.recordUnreadable());
    ASSERT_EQ(env->problems.size(), 1u);
    EXPECT_NE(env->problems[0].second.find(record), std::string::npos) << env->problems[0].second;
    // The run keeps its changes in memory; nothing reaches the record's place.
    m.journal.entries.push_back(std::make_shared<JournalEntry>(1.0, "kept", 1, "1"));
    EXPECT_FALSE(m.saveAppStatus());
    EXPECT_EQ(m.journal.entries.size(), 1u);
    EXPECT_EQ(env->problems.size(), 1u);
    struct stat info {};
    ASSERT_EQ(lstat(record.c_str(), &info), 0);
    EXPECT_TRUE(std::string(c.name) == "FIFO" ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(storage))
      names.push_back(e.path().filename().string());
    // The record's own name is the only one left, so neither a damaged copy nor a half-written
    // file was put beside it.
    EXPECT_EQ(names, std::vector<std::string>{"AppStatus.json"});
  }
}

// The run of the case below that has given root up: a fresh start of this program (a fork of
// it could inherit a lock some library thread held), told the record's folder by the parent.
constexpr const char* kUnprivilegedFolder = "SOLTARIN_TEST_UNREADABLE_RECORD_FOLDER";

// The DISABLED_ prefix keeps this out of a normal run; the case after it starts it by name in a
// new process. Run by hand without the variable, it skips.
TEST_F(ApplicationManagerTest, DISABLED_UnprivilegedRunOfAnUnreadableRecord) {
  const char* folder = std::getenv(kUnprivilegedFolder);
  if (!folder) GTEST_SKIP() << "started by ARecordWithoutReadPermissionIsNotTakenForAFirstRun";
  platform::AppPaths::shared().setStorageFolder(folder);
  // The group goes first, because after setuid() the process may no longer change it. Status 10
  // tells a failure to drop root from the results 1 to 3 below. A run that is not root needs no
  // change, since mode 000 shuts out the owner too.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
  ApplicationManager& m = start();
  m.journal.entries.push_back(std::make_shared<JournalEntry>(6.0, "new", 1, "1"));
  bool saved = m.saveAppStatus();
  // 0: unreadable, reported once, nothing saved.
  _exit(!m.recordUnreadable() ? 1 : env->problems.size() != 1 ? 2 : saved ? 3 : 0);
}

// The journal was lost when the record was another user's file or had mode 000: the run took it
// for a first run and saved an empty record over it. Root reads any file, so the run is made by
// a process that has given root up.
TEST_F(ApplicationManagerTest, ARecordWithoutReadPermissionIsNotTakenForAFirstRun) {
  storeRecord({{"lastUsedEmail", "a@b.example"},
               {"journalEntries", {{{"time", 5.0}, {"question", "mine"}, {"type", 2}}}}});
  const std::string record = storage + "/AppStatus.json";
  std::ifstream in(record, std::ios::binary);
  // Taken before the mode changes, as a run without root could not read the file afterwards.
  const std::string before(std::istreambuf_iterator<char>(in), {});
  // mkdtemp() makes a folder for its owner only. Opened up, it lets the child replace the record
  // if it tried, so an unchanged file shows restraint and not just a closed folder.
  ASSERT_EQ(chmod(storage.c_str(), 0777), 0);
  ASSERT_EQ(chmod(record.c_str(), 0), 0);

  const pid_t child =
      testsupport::startOwnCase("ApplicationManagerTest.DISABLED_UnprivilegedRunOfAnUnreadableRecord",
                                std::string(kUnprivilegedFolder) + "=" + storage);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status, so this comes before the status is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Gives the owner the right to read again; without root the comparison below would see an empty
  // file.
  ASSERT_EQ(chmod(record.c_str(), 0600), 0);
  std::ifstream again(record, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST_F(ApplicationManagerTest, PackageFactsAndLanguageComeFromTheEnvironment) {
  env->version = "2.3.4";
  env->id = "com.larkmoss.other";
  env->locale = "fr";
  ApplicationManager& m = ApplicationManager::instance();
  EXPECT_EQ(m.getVersionNumber(), "2.3.4");
  EXPECT_EQ(m.getPackageID(), "com.larkmoss.other");
  EXPECT_EQ(m.systemLocale, "fr");
  // Whether a share sheet works is the device's to say, not the environment's.
  EXPECT_TRUE(m.isGenericShareAvailable());
  testsupport::withoutShareService();
  // The same manager now answers otherwise, so the answer may not be stored when the manager is
  // made.
  EXPECT_FALSE(m.isGenericShareAvailable());

  // The copied environment still says "fr", so "de" shows that the locale in the settings goes
  // before the system's. A new manager is needed because systemLocale is a field of the old one.
  restart();
  ASSERT_TRUE(app::Settings::setLocale("de"));
  EXPECT_EQ(ApplicationManager::instance().systemLocale, "de");
}

TEST_F(ApplicationManagerTest, DefaultsToThePackageOfThisApplication) {
  // Null selects the default environment, so the version must match the program's own and the
  // fixture's values no longer count.
  ApplicationManager::setEnvironment(nullptr);
  EXPECT_STREQ(ApplicationManager::instance().getVersionNumber().c_str(),
               platform::ProgramInfo::VERSION);
  EXPECT_EQ(ApplicationManager::instance().getPackageID(), "com.larkmoss.soltarin");
}

}  // namespace
