#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "TempDir.h"
#include "platform/events/RunLoop.h"
#include "platform/io/RecordStore.h"
#include "platform/io/RecordWriter.h"
#include "support/OwnCase.h"

using namespace platform;
using nlohmann::json;

namespace {

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const json kOld = {{"journalEntries", json::array({{{"time", 1.5e12}, {"question", "old"}}})},
                   {"lastUsedEmail", "a@b.c"}};
const json kNew = {{"journalEntries", json::array()}, {"lastUsedEmail", "new@b.c"}};

}  // namespace

TEST(RecordStore, WritesAndReadsBackAndAnAbsentRecordIsEmpty) {
  TempDir dir;
  RecordStore store(dir.file("data/soltarin"));  // created on the way
  EXPECT_EQ(store.read("AppStatus"), json::object());
  ASSERT_TRUE(store.write("AppStatus", kOld));
  EXPECT_EQ(store.read("AppStatus"), kOld);
  ASSERT_TRUE(store.write("AppStatus", kNew));
  EXPECT_EQ(RecordStore(store.folder()).read("AppStatus"), kNew);
  EXPECT_EQ(filesIn(store.folder()), std::vector<std::string>{"AppStatus.json"});
  EXPECT_EQ(store.recordPath("AppStatus"), dir.file("data/soltarin/AppStatus.json"));
  // Without waiting for the disk, the record is replaced all the same.
  ASSERT_TRUE(store.write("AppStatus", kOld, RecordStore::Durability::Relaxed));
  EXPECT_EQ(RecordStore(store.folder()).read("AppStatus"), kOld);
  EXPECT_EQ(filesIn(store.folder()), std::vector<std::string>{"AppStatus.json"});
}

TEST(RecordStore, BrokenUtf8IsStoredNotThrown) {
  TempDir dir;
  RecordStore store(dir.path());
  ASSERT_TRUE(store.write("AppStatus", {{"lastUsedFrom",
                                         "ab\xFF"
                                         "cd"}}));
  EXPECT_EQ(store.read("AppStatus")["lastUsedFrom"],
            "ab\xEF\xBF\xBD"
            "cd");
}

TEST(RecordStore, RefusesNamesThatAreNotPlainFileNames) {
  TempDir dir;
  RecordStore store(dir.file("store"));
  for (const char* name : {"", "../AppStatus", "a/b", ".hidden", "sp ace"}) {
    EXPECT_FALSE(store.write(name, kOld)) << name;
    EXPECT_EQ(store.read(name), json::object()) << name;
  }
  EXPECT_FALSE(store.write("AppStatus", json::array({1, 2})));  // a record is an object
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"store"});
  EXPECT_TRUE(filesIn(dir.file("store")).empty());
}

TEST(RecordStore, DamagedRecordsAreKeptAsideAndReadForWhatTheyStillHold) {
  TempDir dir;
  RecordStore store(dir.path());
  const std::vector<std::string> damaged = {"{\"journalEntries\": [", "", "[1, 2]", "42",
                                            "\xFF\xFE garbage"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    dir.write("AppStatus.json", damaged[i]);
    RecordStore::Reading reading = store.readRecord("AppStatus");
    EXPECT_EQ(reading.record, i == 0 ? json({{"journalEntries", json::array()}}) : json::object());
    EXPECT_TRUE(reading.salvaged);
    EXPECT_EQ(reading.damagedCopy, dir.file("AppStatus.json.damaged-" + std::to_string(i + 1)));
    EXPECT_FALSE(dir.exists("AppStatus.json"));
    // Numbered in turn: an earlier copy is never overwritten.
    EXPECT_EQ(dir.read("AppStatus.json.damaged-" + std::to_string(i + 1)), damaged[i]);
  }
  ASSERT_TRUE(store.write("AppStatus", kNew));
  EXPECT_EQ(store.read("AppStatus"), kNew);
  EXPECT_EQ(dir.read("AppStatus.json.damaged-1"), damaged[0]);
}

TEST(RecordStore, FailedWritesKeepTheOldRecord) {
  TempDir dir;
  RecordStore store(dir.path());
  ASSERT_TRUE(store.write("AppStatus", kOld));
  const std::string before = dir.read("AppStatus.json");

  // Disk full after a part of the record.
  size_t allowed = 10;
  store.setWriteFunction([&](int fd, const void* data, size_t size) -> ssize_t {
    if (allowed == 0) {
      errno = ENOSPC;
      return -1;
    }
    size_t n = std::min(size, allowed);
    allowed -= n;
    return ::write(fd, data, n);
  });
  EXPECT_FALSE(store.write("AppStatus", kNew));
  EXPECT_EQ(dir.read("AppStatus.json"), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});
  // Not waiting for the disk changes nothing of that.
  allowed = 10;
  EXPECT_FALSE(store.write("AppStatus", kNew, RecordStore::Durability::Relaxed));
  EXPECT_EQ(dir.read("AppStatus.json"), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});

  // A device that accepts nothing at all.
  store.setWriteFunction([](int, const void*, size_t) -> ssize_t { return 0; });
  EXPECT_FALSE(store.write("AppStatus", kNew));
  EXPECT_EQ(dir.read("AppStatus.json"), before);

  // The temporary file cannot be created (root ignores permissions; a folder there does not).
  store.setWriteFunction(
      [](int fd, const void* data, size_t size) { return ::write(fd, data, size); });
  ASSERT_EQ(mkdir(dir.file("AppStatus.json.tmp").c_str(), 0700), 0);
  EXPECT_FALSE(store.write("AppStatus", kNew));
  EXPECT_EQ(store.read("AppStatus"), kOld);
  ASSERT_EQ(rmdir(dir.file("AppStatus.json.tmp").c_str()), 0);

  // The record's place is taken by a folder: the rename fails, nothing is lost.
  ASSERT_EQ(mkdir(dir.file("X.json").c_str(), 0700), 0);
  EXPECT_FALSE(store.write("X", kNew));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("X.json")));
  EXPECT_FALSE(dir.exists("X.json.tmp"));
}

TEST(RecordStore, ShortWritesAndInterruptionsStillStoreEverything) {
  TempDir dir;
  RecordStore store(dir.path());
  int calls = 0;
  store.setWriteFunction([&](int fd, const void* data, size_t size) -> ssize_t {
    if (++calls % 3 == 0) {
      errno = EINTR;
      return -1;
    }
    return ::write(fd, data, std::min<size_t>(size, 7));
  });
  json big = kOld;
  big["lastUsedFrom"] = std::string(1000, 'q');
  ASSERT_TRUE(store.write("AppStatus", big));
  EXPECT_GT(calls, 100);
  EXPECT_EQ(RecordStore(dir.path()).read("AppStatus"), big);
}

TEST(RecordStore, OpeningRemovesTemporariesOfAnInterruptedSave) {
  TempDir dir;
  ASSERT_TRUE(RecordStore(dir.path()).write("AppStatus", kOld));
  dir.write("AppStatus.json.tmp", "{\"half");
  dir.write("Other.json.tmp", "");
  dir.write("notes.txt", "kept");
  RecordStore store(dir.path());
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"AppStatus.json", "notes.txt"}));
  EXPECT_EQ(store.read("AppStatus"), kOld);
}

namespace {
// The parent's side of a kill test: waits for one to three reported saves, lets the child run
// on for a varied while, kills it, and reads what it reported before dying into `last`.
void killAfterSomeSaves(pid_t child, int reports, std::mt19937& random, long& last) {
  const int waitFor = 1 + int(random() % 3);
  for (int seen = 0; seen < waitFor; ++seen)
    ASSERT_EQ(read(reports, &last, sizeof last), ssize_t(sizeof last));
  volatile uint32_t sink = 0;
  for (uint32_t spin = random() % 3000000; spin > 0; --spin) sink = spin;
  (void)sink;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
  long v = 0;
  while (read(reports, &v, sizeof v) == ssize_t(sizeof v)) last = v;
}
}  // namespace

// A child process saves increasing versions as fast as it can and is killed at varied moments;
// after each kill the record must be whole and hold the version last saved or the one being
// saved.
TEST(RecordStore, SurvivesAKillAtAnyMomentOfASave) {
  TempDir dir;
  auto payloadFor = [](long version) {
    return std::string(3000 + size_t(version * 7919 % 20000), char('a' + version % 26));
  };
  std::mt19937 random(42);
  int killedMidSave = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    const long base = round * 100000L;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      RecordStore store(dir.path());
      // Small writes make the window inside a save wide.
      store.setWriteFunction([](int fd, const void* data, size_t size) {
        return ::write(fd, data, std::min<size_t>(size, 4096));
      });
      for (long v = base + 1; v < base + 50000; ++v) {
        if (!store.write("AppStatus", {{"version", v}, {"payload", payloadFor(v)}})) _exit(2);
        if (::write(pipeFds[1], &v, sizeof v) != sizeof v) _exit(3);
      }
      _exit(0);
    }
    close(pipeFds[1]);
    long last = 0;
    killAfterSomeSaves(child, pipeFds[0], random, last);
    close(pipeFds[0]);
    if (HasFatalFailure()) return;

    if (std::filesystem::exists(dir.file("AppStatus.json.tmp"))) ++killedMidSave;
    RecordStore store(dir.path());
    json record = store.read("AppStatus");
    ASSERT_TRUE(record.contains("version")) << record.dump().substr(0, 200);
    long version = record["version"];
    EXPECT_TRUE(version == last || version == last + 1) << version << " after " << last;
    EXPECT_EQ(record["payload"], payloadFor(version));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});
  }
  // Not asserted (it depends on the scheduler), but tells whether kills hit the inside of saves.
  RecordProperty("KilledWithTemporaryFile", killedMidSave);
}

namespace {
// What the child of the case below is told by the parent: the record's folder, the first version
// and the pipe it reports stored versions on.
constexpr const char* kWriterChild = "SOLTARIN_TEST_RECORD_WRITER_CHILD";

std::string writerPayload(long version) {
  return std::string(3000 + size_t(version * 7919 % 200000), char('a' + version % 26));
}
}  // namespace

// The child of the case below: a fresh start of this program rather than a fork of it, since the
// test process has threads (the fonts' among them) and the writer starts one of its own.
TEST(RecordWriter, DISABLED_ChildSavingUntilKilled) {
  const char* told = std::getenv(kWriterChild);
  if (!told) GTEST_SKIP() << "started by SavesInTheBackgroundSurviveAKillAtAnyMoment";
  std::istringstream in(told);
  std::string folder;
  long base = 0;
  int fd = -1;
  in >> folder >> base >> fd;
  RecordStore store(folder);
  store.setWriteFunction([](int out, const void* data, size_t size) {
    return ::write(out, data, std::min<size_t>(size, 4096));
  });
  RunLoop loop;
  RecordWriter writer(store);
  for (long v = base + 1; v < base + 5000000; ++v) {
    writer.write(
        "AppStatus", [v] { return json{{"version", v}, {"payload", writerPayload(v)}}; }, loop,
        [fd, v](bool stored, const std::string&) {
          if (!stored) _exit(2);
          if (::write(fd, &v, sizeof v) != sizeof v) _exit(3);
        });
    loop.waitForWork(0.001);
    loop.runPending();
  }
  _exit(0);
}

// The same, with the saves asked of the writer's thread while the asking thread runs on: the
// record is whole and at least the version last reported stored.
TEST(RecordWriter, SavesInTheBackgroundSurviveAKillAtAnyMoment) {
  TempDir dir;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const long base = round * 100000L;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = testsupport::startOwnCase(
        "RecordWriter.DISABLED_ChildSavingUntilKilled",
        std::string(kWriterChild) + "=" + dir.path() + " " + std::to_string(base) + " " +
            std::to_string(pipeFds[1]),
        pipeFds[0]);
    ASSERT_GT(child, 0);
    close(pipeFds[1]);
    long last = 0;
    killAfterSomeSaves(child, pipeFds[0], random, last);
    close(pipeFds[0]);
    if (HasFatalFailure()) return;

    RecordStore store(dir.path());
    json record = store.read("AppStatus");
    ASSERT_TRUE(record.contains("version")) << record.dump().substr(0, 200);
    long version = record["version"];
    EXPECT_GE(version, last);
    EXPECT_EQ(record["payload"], writerPayload(version));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});
  }
}

TEST(RecordWriter, WritesTheLatestAskedAndTellsEveryCallerOnTheLoop) {
  TempDir dir;
  RecordStore store(dir.path());
  RunLoop loop;
  std::vector<std::string> told;
  {
    RecordWriter writer(store);
    for (const json& record : {kOld, kNew})
      writer.write(
          "AppStatus", [record] { return record; }, loop,
          [&](bool stored, const std::string& error) {
            told.push_back(stored ? "stored" : error);
          });
    writer.finish();
    EXPECT_EQ(RecordStore(dir.path()).read("AppStatus"), kNew);
    EXPECT_TRUE(told.empty());  // told on the loop's own thread
    loop.runPending();
    EXPECT_EQ(told, (std::vector<std::string>{"stored", "stored"}));

    // A refused save keeps the old record and says why.
    told.clear();
    store.setWriteFunction([](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    });
    writer.write(
        "AppStatus", [] { return kOld; }, loop,
        [&](bool stored, const std::string& error) { told.push_back(stored ? "stored" : error); });
    writer.finish();
    loop.runPending();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("AppStatus.json"), std::string::npos) << told[0];
    EXPECT_EQ(RecordStore(dir.path()).read("AppStatus"), kNew);
    store.setWriteFunction(
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); });
    // Closing finishes what was asked.
    writer.write("AppStatus", [] { return kOld; }, loop);
  }
  EXPECT_EQ(RecordStore(dir.path()).read("AppStatus"), kOld);
}

namespace {

// Reads the record as another user would when the test runs as root, whom permissions never
// stop: in a child that has given up root. Returns what the child's store said.
struct ForeignReading {
  bool readable;
  bool written;
};
ForeignReading readAsAnotherUser(const std::string& folder) {
  int fds[2];
  if (pipe(fds) != 0) return {true, true};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    RecordStore store(folder);
    ForeignReading r{store.readRecord("AppStatus").readable, store.write("AppStatus", kNew)};
    _exit(::write(fds[1], &r, sizeof r) == ssize_t(sizeof r) ? 0 : 3);
  }
  close(fds[1]);
  ForeignReading r{true, true};
  if (read(fds[0], &r, sizeof r) != ssize_t(sizeof r)) r = {true, true};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return r;
}

}  // namespace

// Whatever holds the record's place and cannot be read may be the only copy of the journal: it
// is reported, never read as "no record", and never replaced.
TEST(RecordStore, ARecordThatExistsButCannotBeReadIsLeftInPlace) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
  };
  const Case cases[] = {
      // No writer: a blocking open would wait for ever.
      {"FIFO",
       [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("AppStatus.json").c_str(), 0600), 0); }},
      {"folder",
       [](const TempDir& d) { ASSERT_EQ(mkdir(d.file("AppStatus.json").c_str(), 0700), 0); }},
      // Larger than any record is written; sparse, so it costs no disk.
      {"too large",
       [](const TempDir& d) {
         d.write("AppStatus.json", kOld.dump());
         ASSERT_EQ(
             truncate(d.file("AppStatus.json").c_str(), off_t(RecordStore::MAX_RECORD_BYTES + 1)),
             0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    struct stat before {};
    ASSERT_EQ(lstat(dir.file("AppStatus.json").c_str(), &before), 0);
    RecordStore store(dir.path());
    RecordStore::Reading reading = store.readRecord("AppStatus");
    EXPECT_FALSE(reading.readable);
    EXPECT_NE(reading.problem.find(dir.file("AppStatus.json")), std::string::npos)
        << reading.problem;
    EXPECT_EQ(reading.record, json::object());
    EXPECT_FALSE(store.write("AppStatus", kNew));
    EXPECT_FALSE(store.lastError().empty());
    // A fresh store (the next run) finds the same thing and refuses the same way.
    RecordStore next(dir.path());
    EXPECT_FALSE(next.write("AppStatus", kNew));
    struct stat after {};
    ASSERT_EQ(lstat(dir.file("AppStatus.json").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});
  }
}

TEST(RecordStore, ARecordWithoutReadPermissionIsNeitherLostNorReplaced) {
  TempDir dir;
  ASSERT_TRUE(RecordStore(dir.path()).write("AppStatus", kOld));
  const std::string before = dir.read("AppStatus.json");
  // Another user's file, or mode 000 as an unlucky chmod leaves it.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir.file("AppStatus.json").c_str(), 0), 0);
  ForeignReading r = readAsAnotherUser(dir.path());
  EXPECT_FALSE(r.readable);
  EXPECT_FALSE(r.written);
  ASSERT_EQ(chmod(dir.file("AppStatus.json").c_str(), 0600), 0);
  EXPECT_EQ(dir.read("AppStatus.json"), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"AppStatus.json"});
}

TEST(RecordStore, AFolderWhereNothingCanBeStoredFailsEveryWriteAndSaysWhy) {
  TempDir dir;
  dir.write("a-file", "not a folder");
  for (std::string folder : {dir.file("a-file"), std::string("/dev/null")}) {
    SCOPED_TRACE(folder);
    RecordStore store(folder);
    // Nothing can be there: no record, and nothing to protect.
    RecordStore::Reading reading = store.readRecord("AppStatus");
    EXPECT_TRUE(reading.readable);
    EXPECT_EQ(reading.record, json::object());
    EXPECT_FALSE(store.write("AppStatus", kNew));
    EXPECT_NE(store.lastError().find(folder), std::string::npos) << store.lastError();
  }
  EXPECT_EQ(dir.read("a-file"), "not a folder");
}
