/*
 * Runs the built application and its server as processes of their own and judges them from
 * outside: by exit status, standard output, error output and the files they leave. runProgram
 * spawns a program, waits for its end and returns these as an Outcome, while the fixture supplies
 * a scratch folder and the usual headless arguments, which cases adapt by index. Helper types and
 * functions arrange the surroundings a program has to cope with, such as a data folder locked by
 * another process, busy cores or a library that cannot be loaded. Other helpers read option lists
 * out of help texts, the README and manual pages, or measure how far two pictures differ.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <unicode/uvernum.h>

#include "app/Cards/ThumbnailsFactory.h"
#include "platform/base/ProgramInfo.h"
#include "platform/io/FolderLock.h"
#include "platform/io/ImageDecoder.h"
#include "platform/io/PictureCacheFile.h"

namespace fs = std::filesystem;

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not exit by itself
  std::string out, err;
};

// Cases refer to the two programs by pointer, and the README check tells them apart by comparing
// addresses, so a copy of the string would not do there.
const std::string kProgram = std::string(SOLTARIN_BINARY_DIR) + "/soltarin";
const std::string kServer = std::string(SOLTARIN_BINARY_DIR) + "/soltarin-server";

// A program of this build (the application unless told), run to its end with its output kept;
// `extraEnvironment` holds NAME=VALUE entries added to this process's own.
Outcome runProgram(const std::vector<std::string>& arguments, const fs::path& work,
                   const std::vector<std::string>& extraEnvironment = {},
                   const std::string& program = kProgram) {
  // The arrays point into the strings of the caller, which outlive the spawn. posix_spawn wants
  // both arrays closed by a null pointer and takes pointers to non-const characters, hence the
  // casts.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Output goes to files, not pipes: a program that writes a lot could fill a pipe and block while
  // this process sits in waitpid. The next run in the same folder overwrites the files, so the
  // Outcome carries their contents.
  const fs::path out = work / "stdout.txt", err = work / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a program that reads it meets the end at once and does not wait
  // for a keyboard.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> env;
  // An entry given replaces the process's own of that name.
  auto replaced = [&](const char* entry) {
    for (auto& e : extraEnvironment) {
      size_t eq = e.find('=');
      // The comparison takes in the '=', so a longer name with the same beginning is kept:
      // "LD_DEBUG=" is compared over 9 characters and does not match "LD_DEBUG_OUTPUT=". This
      // relies on each entry having its '='.
      if (std::strncmp(entry, e.c_str(), eq + 1) == 0) return true;
    }
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.push_back(*e);
  for (auto& e : extraEnvironment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  Outcome run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Ending by a signal gives -1, as does a failed spawn, so a crash cannot pass for an exit
    // status the program chose.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

// The search goes on one character after the last hit, so overlapping hits count: "aa" is found
// twice in "aaa". The cases mostly compare with 1, which catches a message said twice as well as
// one left out.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

struct ProgramTest : testing::Test {
  // The process id keeps test processes that run side by side apart. The folder is emptied before
  // a case as well as after it, in case an earlier process with this id was cut off.
  fs::path dir = fs::temp_directory_path() / ("soltarin-program-" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    // Half a second of play and one picture, which ends up as out/one.png; cases look for that
    // file to see that the script was played.
    std::ofstream(dir / "short.script") << "wait 0.5\nshot one\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  // The order matters to the callers: they put another script at index 2 and another output folder
  // at index 4, and add further options at the end.
  std::vector<std::string> headless(const fs::path& appDir, const fs::path& dataDir) const {
    return {"--headless",
            "--script",
            (dir / "short.script").string(),
            "--out",
            (dir / "out").string(),
            "--app-dir",
            appDir.string(),
            "--data-dir",
            dataDir.string()};
  }
};

}  // namespace

TEST_F(ProgramTest, ADamagedInstallationExitsNonZeroNamingItsFilesOnTheErrorOutput) {
  fs::create_directories(dir / "app");
  fs::copy(fs::path(SOLTARIN_BINARY_DIR) / "Assets", dir / "app" / "Assets",
           fs::copy_options::recursive);
  // Removes one file from a copy of the artwork, so the build's own folder, which the other cases
  // run from, stays whole.
  fs::remove(dir / "app" / "Assets" / "Card-07.jpg");
  Outcome run = runProgram(headless(dir / "app", dir / "data"), dir);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(count(run.err,
                  "soltarin: cannot start: these files are missing or damaged: "
                  "Assets/Card-07.jpg\n"),
            1)
      << run.err;
  // The script was still played to its picture, even though the run reports failure.
  EXPECT_TRUE(fs::exists(dir / "out" / "one.png"));
}

TEST_F(ProgramTest, ADataFolderWhereNothingCanBeSavedIsToldOnce) {
  // A plain file stands where the data folder should be. No folder can be made there whatever
  // rights the test runs with, which a folder without write permission would not ensure for root.
  std::ofstream(dir / "a-file") << "kept";
  Outcome run = runProgram(headless(SOLTARIN_BINARY_DIR, dir / "a-file"), dir);
  EXPECT_EQ(count(run.err, "soltarin: Your journal cannot be saved: "), 1) << run.err;
  EXPECT_NE(run.err.find((dir / "a-file").string()), std::string::npos) << run.err;
  // Being unable to save is a warning and not counted among the reasons for refusing to start.
  EXPECT_EQ(count(run.err, "cannot start"), 0) << run.err;
  std::ifstream in(dir / "a-file");
  // The program must neither replace nor write into the file that is in its way.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(ProgramTest, AHeadlessRunNeverLoadsTheWindowLibrary) {
  // The dynamic loader lists every library it maps, linked or opened later.
  Outcome run = runProgram(headless(SOLTARIN_BINARY_DIR, dir / "data"), dir,
                           {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dir / "loader").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string loaded;
  // The loader adds the process id to the name it is given, so the lists are found by their
  // beginning and joined.
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("loader")) {
      std::ifstream in(entry.path());
      loaded += std::string(std::istreambuf_iterator<char>(in), {});
    }
  // A library the program is sure to load proves that the list was written. With an empty list the
  // check for SDL below would pass without telling anything.
  ASSERT_NE(loaded.find("libcairo"), std::string::npos) << "the loader wrote no list";
  EXPECT_EQ(loaded.find("libSDL2"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "out" / "one.png"));
}

TEST_F(ProgramTest, ARunEndsAtOnceWithItsOutputWrittenAndNoHalfStoredFile) {
  // A first run starts storing the thumbnails once the menu is up, and this one ends soon after.
  std::ofstream(dir / "menu.script") << "wait 1.8\nshot one\n";
  auto args = headless(SOLTARIN_BINARY_DIR, dir / "data");
  // Index 2 of the headless arguments is the script.
  args[2] = (dir / "menu.script").string();
  Outcome first = runProgram(args, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(count(first.out, (dir / "out" / "one.png").string() + "\n"), 1) << first.out;
  EXPECT_TRUE(fs::exists(dir / "data" / "AppStatus.json"));
  // A complete thumbnail file may or may not be there, depending on how far the store came; what
  // must not be left is the temporary name it is written under.
  for (auto& entry : fs::directory_iterator(dir / "data"))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

namespace {

// A running instance, as far as the data folder sees one: a process of its own holding the
// folder's lock until it is killed.
struct LockHolder {
  // -1 when no process holds the lock, either because it could not be taken or because kill() has
  // run. Cases assert on it before they rely on the lock.
  pid_t pid = -1;
  explicit LockHolder(const fs::path& folder) {
    // The pipe makes the constructor wait until the child has tried for the lock. Without it the
    // program under test could start first and find the folder free.
    int ready[2];
    if (pipe(ready) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      platform::FolderLock::Status status;
      pid_t holder;
      std::string error;
      // The child stays in the endless loop below inside this scope, so `lock` is not destroyed
      // and the folder stays taken until the process is killed.
      auto lock = platform::FolderLock::acquire(folder.string(), status, holder, error);
      char held = lock ? 'y' : 'n';
      (void)!write(ready[1], &held, 1);
      // pause() returns after a handled signal, so it is called again and again; the child must
      // not run on into the test's own code.
      for (;;) pause();
    }
    // With the parent's copy of the writing end closed, the read below gets an end of file if the
    // child dies before it answers. Otherwise it would wait forever.
    close(ready[1]);
    char held = 'n';
    if (read(ready[0], &held, 1) != 1 || held != 'y') kill();
    close(ready[0]);
  }
  void kill() {
    // Makes a second call harmless, as when a case kills the holder and the destructor follows. It
    // also keeps -1 away from the system call, where it would mean every process this one may
    // signal.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    // Waits until the process is really gone, so its lock is released before the case starts the
    // next program, and no zombie is left.
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~LockHolder() { kill(); }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CommandLineCase {
  // A pointer to kProgram or kServer, which both live as long as the test process.
  const std::string* program;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // what the standard output starts with
  std::string err;  // what the error output holds
};

// The long options a help text or a README table lists: the first "--name" of each line that
// begins with `lead` and then holds only a short option, quotes and spaces before it.
std::set<std::string> longOptions(const std::string& text, const std::string& lead) {
  std::set<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(lead)) continue;
    // For the line "  -h, --help" with a lead of two spaces, `before` becomes "-h, ", which is
    // short and holds permitted characters only, so "--help" is taken.
    size_t at = line.find("--", lead.size());
    if (at == std::string::npos) continue;
    std::string before = line.substr(lead.size(), at - lead.size());
    // A longer or wordier beginning means that the "--name" is mentioned in a description and is
    // not the option the line is about. The limit of 8 leaves room for the 7 characters of "`-h`,
    // `" in a README table.
    if (before.find_first_not_of(" `,-VhA-Za-z") != std::string::npos || before.size() > 8)
      continue;
    // The name ends at the first character that is neither a hyphen nor a small letter, so "--port
    // N" gives "--port". With no such character it reaches to the end of the line.
    size_t end = line.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
    found.insert(line.substr(at, end == std::string::npos ? end : end - at));
  }
  return found;
}

}  // namespace

TEST_F(ProgramTest, ASecondInstanceOnTheSameDataFolderIsRefusedAndFreedWhenTheFirstIsKilled) {
  // The first instance saved a reading; the second plays a whole reading and saves it.
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // One reading, written as the program stores it, so that any change a refused start makes to the
  // file shows in a plain comparison.
  const std::string journal =
      R"({"journalEntries":[{"time":1.4e12,"question":"first","cards":"3,5,8","type":2}],)"
      R"("lastUsedEmail":"","lastUsedFrom":"","lastServerMessageDate":null})"
      "\n";
  std::ofstream(data / "AppStatus.json") << journal;
  std::vector<std::string> second = headless(SOLTARIN_BINARY_DIR, data);
  // Plays a whole reading and saves it, so a second instance that was let in would leave its mark
  // in the journal.
  second[2] = std::string(SOLTARIN_SOURCE_DIR) + "/scripts/reading.script";

  LockHolder first(data);
  ASSERT_GT(first.pid, 0) << "the first instance could not take the folder";
  Outcome refused = runProgram(second, dir);
  // Status 4 stands for a folder in use, apart from the 1 and 2 that other cases expect for
  // failures and mistakes on the command line.
  EXPECT_EQ(refused.status, 4) << refused.err;
  EXPECT_EQ(count(refused.err, "soltarin: Soltarin is already running on the data folder " +
                                   data.string() + " (process " + std::to_string(first.pid) +
                                   ")"),
            1)
      << refused.err;
  EXPECT_EQ(slurp(data / "AppStatus.json"), journal);
  // No picture was written, so the refused headless run stopped before it played its script.
  EXPECT_TRUE(fs::is_empty(dir / "out"));

  // A kill -9 leaves no lock behind: the next start runs and saves its reading beside the first.
  first.kill();
  Outcome next = runProgram(second, dir);
  EXPECT_EQ(next.status, 0) << next.err;
  const std::string after = slurp(data / "AppStatus.json");
  // Both readings have to be there: the new run must add to the journal it finds and not start an
  // empty one.
  EXPECT_NE(after.find("\"first\""), std::string::npos) << after;
  EXPECT_NE(after.find("My path this spring"), std::string::npos) << after;
}

TEST_F(ProgramTest, AWindowStartOnAFolderInUseSaysSoAndEndsWithTheSameStatus) {
  const fs::path data = dir / "data";
  LockHolder first(data);
  ASSERT_GT(first.pid, 0);
  // The dummy video driver gives the window its pixels without a display.
  Outcome refused = runProgram({"--data-dir", data.string(), "--script",
                                (dir / "short.script").string(), "--out", (dir / "out").string()},
                               dir, {"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(refused.status, 4) << refused.err;
  EXPECT_EQ(count(refused.err, "soltarin: Soltarin is already running"), 1) << refused.err;
  // The instance without the lock must leave the journal alone, even though it has a window up and
  // plays its script.
  EXPECT_FALSE(fs::exists(data / "AppStatus.json"));
  // The script still plays, on the window that shows the message.
  EXPECT_TRUE(fs::exists(dir / "out" / "one.png"));
}

TEST_F(ProgramTest, TheJournalIsExportedAndImportedFromTheCommandLine) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "AppStatus.json")
      << R"({"journalEntries":[{"time":1.5e12,"question":"kept","cards":"3,-5,8","type":2},)"
         R"({"time":1.4e12,"question":"older","cards":"12","type":1}],)"
         R"("lastUsedEmail":"","lastUsedFrom":"","lastServerMessageDate":null})";
  // Runs one journal option on the given data folder. There is no --headless and no script: the
  // option does its work and the program ends.
  auto run = [&](const fs::path& folder, const std::string& option, const fs::path& file) {
    return runProgram({"--app-dir", SOLTARIN_BINARY_DIR, "--data-dir", folder.string(), option,
                       file.string()},
                      dir);
  };
  Outcome json = run(data, "--export-journal", dir / "backup.json");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "soltarin: 2 readings exported to " + (dir / "backup.json").string() + "\n");
  Outcome pdf = run(data, "--export-journal", dir / "backup.pdf");
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  // A PDF file begins with these five characters, which shows that the ending of the file name
  // chose the format.
  EXPECT_EQ(slurp(dir / "backup.pdf").substr(0, 5), "%PDF-");

  // Into another machine's empty journal, then again: nothing doubled.
  const fs::path other = dir / "other";
  Outcome imported = run(other, "--import-journal", dir / "backup.json");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("2 readings imported"), std::string::npos) << imported.out;
  Outcome again = run(other, "--import-journal", dir / "backup.json");
  EXPECT_EQ(again.status, 0) << again.err;
  // Readings the journal already holds are left out, so importing the same file twice adds 2 and
  // then 0.
  EXPECT_NE(again.out.find("0 readings imported"), std::string::npos) << again.out;
  EXPECT_NE(slurp(other / "AppStatus.json").find("\"older\""), std::string::npos);

  // A file that is no export: refused, with the reason, and the journal as it was.
  const std::string before = slurp(other / "AppStatus.json");
  // This is sound JSON with the key the journal itself uses, so neither of those is enough to make
  // a file pass as an export.
  std::ofstream(dir / "foreign.json") << R"({"journalEntries":[]})";
  Outcome refused = run(other, "--import-journal", dir / "foreign.json");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("soltarin: cannot import"), std::string::npos) << refused.err;
  // A refused import must not write the journal at all, not even with the same readings in another
  // form.
  EXPECT_EQ(slurp(other / "AppStatus.json"), before);
  // An ending other than the two known ones is refused with status 1 and not exported in a default
  // format.
  Outcome wrongName = run(data, "--export-journal", dir / "backup.txt");
  EXPECT_EQ(wrongName.status, 1);
  EXPECT_NE(wrongName.err.find(".json or .pdf"), std::string::npos) << wrongName.err;
}

// The keyboard alone plays a whole reading: picked, saved with a typed topic, then opened from
// the journal and deleted.
TEST_F(ProgramTest, AReadingIsPlayedSavedAndDeletedWithTheKeyboardAlone) {
  const std::string script = slurp(fs::path(SOLTARIN_SOURCE_DIR) / "scripts/keyboard-reading.script");
  // The script is cut right before this picture. The first run therefore ends with the reading
  // saved, while the whole script goes on to delete it and would leave nothing to inspect.
  const size_t saved = script.find("shot 03-saved");
  ASSERT_NE(saved, std::string::npos);
  std::ofstream(dir / "save.script") << script.substr(0, saved);
  auto args = headless(SOLTARIN_BINARY_DIR, dir / "saving");
  args[2] = (dir / "save.script").string();
  Outcome first = runProgram(args, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string record = slurp(dir / "saving" / "AppStatus.json");
  // The key occurs once for each saved reading, so counting it counts the readings.
  EXPECT_EQ(count(record, "\"cards\""), 1) << record;
  // The topic mixes characters of one to four bytes in UTF-8, and the file must hold them as
  // typed, neither escaped nor cut apart.
  EXPECT_EQ(count(record, "Will the \u2713 caf\u00e9 \U0001F31F plan \u8a08\u753b work?"), 1) << record;

  args = headless(SOLTARIN_BINARY_DIR, dir / "whole");
  args[2] = (fs::path(SOLTARIN_SOURCE_DIR) / "scripts/keyboard-reading.script").string();
  Outcome whole = runProgram(args, dir);
  ASSERT_EQ(whole.status, 0) << whole.err;
  // The program prints the path of each picture it writes on a line of its own, so this counts the
  // pictures.
  EXPECT_EQ(count(whole.out, ".png\n"), 10) << whole.out;
  EXPECT_EQ(count(slurp(dir / "whole" / "AppStatus.json"), "\"cards\""), 0);

  // With reduced motion the same keys reach the same states and the same pictures (but for the
  // cards of the shuffle and the saving time the journal shows).
  args = headless(SOLTARIN_BINARY_DIR, dir / "reduced");
  args[2] = (fs::path(SOLTARIN_SOURCE_DIR) / "scripts/keyboard-reading.script").string();
  // A separate output folder keeps the pictures of the full-motion run, which are compared with
  // these below.
  args[4] = (dir / "reduced-out").string();
  args.push_back("--reduced-motion");
  Outcome reduced = runProgram(args, dir);
  ASSERT_EQ(reduced.status, 0) << reduced.err;
  EXPECT_EQ(count(slurp(dir / "reduced" / "AppStatus.json"), "\"cards\""), 0);
  // These two pictures show neither the shuffled cards nor a saving time, so they can be compared
  // byte for byte.
  for (const char* shot : {"04-menu-journal-focused", "10-deleted"}) {
    const std::string a = slurp(dir / "out" / (std::string(shot) + ".png"));
    EXPECT_FALSE(a.empty()) << shot;
    // Compared inside EXPECT_TRUE, so a failure prints the picture's name and not two whole PNG
    // files.
    EXPECT_TRUE(a == slurp(dir / "reduced-out" / (std::string(shot) + ".png"))) << shot;
  }
}

namespace {

// Two of this process's cores kept busy by threads of its own; programs started meanwhile run
// on those two cores only, as on a machine whose other work takes every core.
class BusyCores {
 public:
  BusyCores() {
    CPU_ZERO(&_saved);
    // Keeps the affinity the thread came with. It limits which cores may be chosen below and is
    // put back at the end.
    pthread_getaffinity_np(pthread_self(), sizeof _saved, &_saved);
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the first two cores this thread is allowed on, not simply 0 and 1, since a container
    // or a batch system may have ruled those out.
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c)
      if (CPU_ISSET(c, &_saved)) {
        CPU_SET(c, &two);
        ++n;
      }
    // Threads and processes started from here on inherit it.
    pthread_setaffinity_np(pthread_self(), sizeof two, &two);
    // Started after the affinity was narrowed, so the two spinning threads inherit it and compete
    // with the program for the same two cores.
    for (int i = 0; i < 2; ++i)
      _threads.emplace_back([this] {
        // The flag carries no other data between the threads, so relaxed order is enough; the
        // thread just has to see the change at some point.
        while (!_stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyCores() {
    // The flag has to be set before the joins, or they would wait for loops that do not end.
    _stop = true;
    for (auto& t : _threads) t.join();
    pthread_setaffinity_np(pthread_self(), sizeof _saved, &_saved);
  }

 private:
  cpu_set_t _saved;
  std::atomic<bool> _stop{false};
  std::vector<std::thread> _threads;
};

}  // namespace

TEST_F(ProgramTest, AFirstRunQuitOnBusyCoresLeavesNoHalfStoredFile) {
  // The thumbnail store starts once the menu is up and gets no time on these cores; the run
  // ends soon after.
  std::ofstream(dir / "menu.script") << "wait 1.8\nshot one\n";
  auto args = headless(SOLTARIN_BINARY_DIR, dir / "data");
  args[2] = (dir / "menu.script").string();
  Outcome first;
  {
    // Lives in a block of its own, so the cores are free again before the results are checked.
    // `first` is declared outside to outlast it.
    BusyCores busy;
    first = runProgram(args, dir);
  }
  ASSERT_EQ(first.status, 0) << first.err;
  for (auto& entry : fs::directory_iterator(dir / "data"))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  // Either nothing was stored or all of it.
  const fs::path stored = dir / "data" / app::ThumbnailsFactory::THUMBNAILS_FILE;
  if (fs::exists(stored)) {
    // 45 pictures are the 44 faces and the card back, so a file that carries the final name has to
    // be complete.
    EXPECT_EQ(platform::PictureCacheFile::load(stored.string()).size(), 45u);
  }
}

TEST_F(ProgramTest, TheCommandLinesAnswerHelpVersionAndMistakes) {
  const std::string version = platform::ProgramInfo::VERSION;
  // Help and version requests end with 0 and mistakes with 2. Values are tried just past their
  // limits where there is one: 65536 is the first number that is not a port.
  const std::vector<CommandLineCase> cases = {
      {&kProgram, {"--help"}, 0, "Soltarin: oracle cards", ""},
      {&kProgram, {"-h"}, 0, "Soltarin: oracle cards", ""},
      {&kProgram, {"--version"}, 0, "soltarin " + version + "\n", ""},
      {&kProgram, {"-V"}, 0, "soltarin " + version + "\n", ""},
      {&kProgram, {"--bogus", "1"}, 2, "", "soltarin: unknown option --bogus\n"},
      {&kProgram, {"--headless", "extra"}, 2, "", "soltarin: unexpected extra\n"},
      {&kProgram, {"--device"}, 2, "", "soltarin: --device: 1 required NAME"},
      {&kProgram, {"--device", "phone"}, 2, "", "soltarin: --device: phone not in {linux,"},
      {&kProgram, {"--locale", "12"}, 2, "", "soltarin: --locale needs a language code"},
      {&kProgram, {"--server", "ftp://x/"}, 2, "", "soltarin: --server needs an http://"},
      {&kProgram, {"--export-journal", "a.json", "--import-journal", "b.json"}, 2, "",
       "soltarin: --export-journal excludes --import-journal"},
      {&kServer, {"--help"}, 0, "The maker's web server", ""},
      {&kServer, {"-h"}, 0, "The maker's web server", ""},
      {&kServer, {"--version"}, 0, "soltarin-server " + version + "\n", ""},
      {&kServer, {"-V"}, 0, "soltarin-server " + version + "\n", ""},
      {&kServer, {"--root", "site", "--outbox", "out", "--bogus", "1"}, 2, "",
       "soltarin-server: unknown option --bogus\n"},
      {&kServer, {"--root", "site", "--outbox", "out", "stray"}, 2, "",
       "soltarin-server: unexpected stray\n"},
      {&kServer, {"--root", "site", "--outbox", "out", "--port"}, 2, "",
       "soltarin-server: --port: 1 required N missing"},
      {&kServer, {"--root", "site", "--outbox", "out", "--port", "65536"}, 2, "",
       "soltarin-server: --port takes a number from 0 to 65535\n"},
      {&kServer, {"--root", "site", "--outbox", "out", "--trusted-proxy", "10.0.0.1",
                  "--trusted-proxy", "proxy.example"}, 2, "",
       "soltarin-server: --trusted-proxy takes an IP address\n"},
      {&kServer, {"--outbox", "out"}, 2, "", "soltarin-server: --root is needed\n"},
      {&kServer, {"--root", "site", "--outbox", "out", "--settings", "no-such.env"}, 2, "",
       "soltarin-server: cannot read the settings no-such.env\n"},
  };
  for (const CommandLineCase& c : cases) {
    std::string shown = *c.program;
    // The command line as one would type it, added to the messages because the rows share the same
    // checks.
    for (auto& a : c.arguments) shown += " " + a;
    Outcome run = runProgram(c.arguments, dir, {}, *c.program);
    EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
    // For a mistake the expected beginning is empty and this check passes by itself; the branch
    // below then demands that nothing at all was printed there.
    EXPECT_TRUE(run.out.starts_with(c.out)) << shown << "\n" << run.out;
    if (c.status == 0) {
      // An answer that was asked for belongs on the standard output alone, so it can be piped on
      // without stray lines.
      EXPECT_EQ(run.err, "") << shown;
    } else {
      EXPECT_EQ(run.out, "") << shown;
      EXPECT_EQ(count(run.err, c.err), 1) << shown << "\n" << run.err;
      // A mistake is followed by the usage.
      EXPECT_EQ(count(run.err, "Usage: " + fs::path(*c.program).filename().string() + " [OPTIONS]"),
                1)
          << shown << "\n" << run.err;
    }
  }
}

namespace {

// The long options of a manual page's OPTIONS section: those of each entry's first line.
std::set<std::string> manualOptions(const fs::path& page) {
  std::ifstream in(page);
  std::set<std::string> found;
  bool inOptions = false, entry = false;
  for (std::string line; std::getline(in, line);) {
    // Each section heading decides anew, so reading stops at the section that follows OPTIONS.
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    // In roff the line after .TP is the tag of the entry, the one that names its options. Options
    // mentioned in the text below it are not collected.
    if (entry) {
      std::string plain;  // without roff's escapes of the hyphens
      // Drops a backslash only when a hyphen follows, so "\-\-port" becomes "--port" and other
      // escapes stay as they are.
      for (size_t i = 0; i < line.size(); ++i)
        if (!(line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-')) plain += line[i];
      // Takes every option on the line, not just the first. The search resumes after the two
      // hyphens, so those of one name are not found again.
      for (size_t at = plain.find("--"); at != std::string::npos; at = plain.find("--", at + 2)) {
        size_t end = plain.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
        found.insert(plain.substr(at, end == std::string::npos ? end : end - at));
      }
    }
    // Set at the end of the round, so it describes the line before when the next one is read.
    entry = line == ".TP";
  }
  return found;
}

}  // namespace

TEST_F(ProgramTest, TheReadmeAndTheManualListTheOptionsOfEachProgramsHelp) {
  std::ifstream in(fs::path(SOLTARIN_SOURCE_DIR) / "README.md");
  const std::string readme(std::istreambuf_iterator<char>(in), {});
  // The application's table comes first, before the server's heading.
  const size_t serverPart = readme.find("## The maker's web server");
  // Without this heading the README could not be divided and the options of the two programs would
  // be mixed.
  ASSERT_NE(serverPart, std::string::npos);
  for (const std::string* program : {&kProgram, &kServer}) {
    Outcome help = runProgram({"--help"}, dir, {}, *program);
    ASSERT_EQ(help.status, 0);
    // The server's part runs up to the next heading of the same level; the 3 skips the start of
    // its own heading. If no heading follows, the computed length is far too large and substr
    // stops at the end of the text.
    const std::string part = program == &kProgram
                                 ? readme.substr(0, serverPart)
                                 : readme.substr(serverPart, readme.find("\n## ", serverPart + 3) -
                                                                 serverPart);
    std::set<std::string> inHelp = longOptions(help.out, "  ");
    // A lower bound on the count: if the help were laid out differently, the sets could all come
    // out empty and would then agree.
    EXPECT_GE(inHelp.size(), 8u) << help.out;
    // Sets are compared, so the order may differ, but an option missing on either side fails the
    // check.
    EXPECT_EQ(longOptions(part, "| "), inHelp) << *program;
    const fs::path manual = fs::path(SOLTARIN_SOURCE_DIR) / "desktop" /
                            (fs::path(*program).filename().string() + ".1.in");
    EXPECT_EQ(manualOptions(manual), inHelp) << manual;
  }
}

TEST_F(ProgramTest, ALanguageTheSettingsDoNotOfferIsSaidOnceAndTheRunGoesOn) {
  // The flag says whether the notice is expected. A region does not matter for English, so "en_GB"
  // passes quietly, while "fr_FR" is reported with the code exactly as it was given.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"fr", true}, {"de", true}, {"xx", true}, {"fr_FR", true}, {"en", false}, {"en_GB", false}};
  for (const auto& [code, said] : cases) {
    auto args = headless(SOLTARIN_BINARY_DIR, dir / "data");
    args.push_back("--locale");
    args.push_back(code);
    Outcome run = runProgram(args, dir);
    EXPECT_EQ(run.status, 0) << code << "\n" << run.err;
    EXPECT_EQ(count(run.err, "soltarin: --locale " + code +
                                 ": the texts are in en only here; showing them in English\n"),
              said ? 1 : 0)
        << code << "\n" << run.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "one.png")) << code;
  }
}

namespace {

// The environment that makes `files` (names separated by ':') missing in the program run.
std::vector<std::string> without(const std::string& files) {
  return {std::string("LD_PRELOAD=") + MISSING_LIBRARY_SHIM, "SOLTARIN_MISSING_LIBRARIES=" + files,
          // The shim comes before the sanitizer's runtime in the list of libraries.
          "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"};
}

// The line that names a missing library, its consequence and its package.
bool namesLibrary(const std::string& err, const std::string& file, const std::string& consequence,
                  const std::string& package) {
  std::istringstream lines(err);
  // Counts the lines about this library. Both none and more than one make the result false, so the
  // caller learns that the message came exactly once.
  int found = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("soltarin: " + file + " cannot be used")) {
      ++found;
      // The line must give the consequence after a semicolon and end with the package. A single
      // line that lacks either one settles the result.
      if (line.find("; " + consequence) == std::string::npos ||
          !line.ends_with(". It comes with the package " + package + "."))
        return false;
    }
  return found == 1;
}

}  // namespace

TEST_F(ProgramTest, WithoutTheWindowLibraryOrADisplayAWindowedRunSaysWhyAndExits) {
  struct Case {
    std::vector<std::string> environment;
    std::string said;
  };
  // Empty values replace what this process inherited, so a developer's own display or video driver
  // cannot let the program open a window after all.
  const std::vector<Case> cases = {
      {without("libSDL2-2.0.so.0"), "soltarin: libSDL2-2.0.so.0 cannot be used"},
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
       "soltarin: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      // A display named but not there.
      {{"DISPLAY=:0.99", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"}, "soltarin: no display: "},
  };
  for (const Case& c : cases) {
    Outcome run = runProgram({"--data-dir", (dir / "data").string()}, dir, c.environment);
    EXPECT_EQ(run.status, 1) << c.said << "\n" << run.err;
    EXPECT_EQ(count(run.err, c.said), 1) << run.err;
    // The message has to point to the way of running that needs neither a window nor a display,
    // and do so once.
    EXPECT_EQ(count(run.err, "--headless"), 1) << run.err;
  }
  Outcome noSdl = runProgram({}, dir, without("libSDL2-2.0.so.0"));
  EXPECT_TRUE(namesLibrary(noSdl.err, "libSDL2-2.0.so.0", "no window can be shown",
                           "libsdl2-2.0-0"))
      << noSdl.err;
}

namespace {

// Mean difference per channel (0 to 255) of two pictures of one size; -1 when they cannot be
// compared.
double difference(const fs::path& a, const fs::path& b) {
  auto pixels = [](const fs::path& p, int& w, int& h) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    bool transparent = false;
    return platform::ImageDecoder::decodePixels(bytes, w, h, transparent);
  };
  int wa = 0, ha = 0, wb = 0, hb = 0;
  auto pa = pixels(a, wa, ha), pb = pixels(b, wb, hb);
  // Pictures of different sizes have no pixels that belong together. The negative value cannot
  // come from a real comparison, so callers can tell it apart.
  if (pa.empty() || wa != wb || ha != hb) return -1;
  double sum = 0;
  // Adds up the differences of the three colour channels and leaves alpha out. If one channel of
  // one pixel in a 10-pixel picture is off by 30, the result is 30 / (10 * 3) = 1.
  for (size_t i = 0; i < pa.size(); ++i)
    for (int shift : {0, 8, 16}) sum += std::abs(int((pa[i] >> shift) & 255) - int((pb[i] >> shift) & 255));
  return sum / (pa.size() * 3.0);
}

}  // namespace

TEST_F(ProgramTest, WithoutLibrsvgTheDrawingsComeFromThePackOrTheirPicturesAndThatIsSaidOnce) {
  // An open card turned to its text: the panel's frame and the toolbar's icons are drawings.
  std::ofstream(dir / "card.script") << "wait 3\ntap 320 550\nwait 1\ntap 320 530\nwait 1.5\n"
                                        "tap 506 50\nwait 1\nshot card\n";
  // Plays the script with a data folder and an output folder of its own for each variant, so no
  // variant finds what another stored and the pictures, which all have the same name, are kept
  // apart.
  auto run = [&](const fs::path& appDir, const std::string& name, bool withRsvg) {
    auto args = headless(appDir, dir / ("data-" + name));
    args[2] = (dir / "card.script").string();
    args[4] = (dir / name).string();
    fs::create_directories(dir / name);
    return runProgram(args, dir, withRsvg ? std::vector<std::string>{} : without("librsvg-2.so.2"));
  };
  // An installation without the drawings rasterised at build time: librsvg draws them.
  auto copyAssets = [&](const fs::path& to) {
    fs::create_directories(to);
    fs::copy(fs::path(SOLTARIN_BINARY_DIR) / "Assets", to / "Assets", fs::copy_options::recursive);
    // Without this file the program has to draw the artwork itself, which gives the reference
    // picture the others are measured against.
    fs::remove(to / "Assets" / "Drawings.bin");
  };
  copyAssets(dir / "unpacked");
  Outcome drawn = run(dir / "unpacked", "drawn", true);
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  // With them, nothing needs librsvg and the card looks the same.
  Outcome packed = run(SOLTARIN_BINARY_DIR, "packed", false);
  ASSERT_EQ(packed.status, 0) << packed.err;
  // Although the library is out of reach, it must not be mentioned, because nothing needed it.
  EXPECT_EQ(packed.err.find("librsvg"), std::string::npos) << packed.err;
  // Without either, the PNG pictures drawn from the same art stand in, and that is said.
  Outcome pictures = run(dir / "unpacked", "pictures", false);
  ASSERT_EQ(pictures.status, 0) << pictures.err;
  EXPECT_TRUE(namesLibrary(pictures.err, "librsvg-2.so.2",
                           "the drawings are shown from their PNG pictures", "librsvg2-2"))
      << pictures.err;
  // An installation without the pictures shows nothing where the drawings go.
  copyAssets(dir / "bare");
  // Takes away the last substitute, so this variant shows how large the difference is when the
  // drawings are really absent.
  for (auto& entry : fs::directory_iterator(dir / "bare" / "Assets" / "art"))
    if (entry.path().extension() == ".png") fs::remove(entry.path());
  Outcome bare = run(dir / "bare", "nothing", false);
  ASSERT_EQ(bare.status, 0) << bare.err;

  // 0 means equal in all colour channels: the drawings made at build time must match the ones
  // librsvg makes during a run.
  EXPECT_EQ(difference(dir / "drawn" / "card.png", dir / "packed" / "card.png"), 0);
  const double close = difference(dir / "drawn" / "card.png", dir / "pictures" / "card.png");
  const double missing = difference(dir / "drawn" / "card.png", dir / "nothing" / "card.png");
  // Excludes the -1 of a failed comparison, which would otherwise pass the check for a small
  // difference.
  ASSERT_GE(close, 0);
  EXPECT_LT(close, 1.0);
  // Shows that the measure notices missing drawings at all. With `close` at 0.5, for example,
  // `missing` has to be above 4 * 0.5 + 2 = 4.
  EXPECT_GT(missing, 4 * close + 2) << close;
}

TEST_F(ProgramTest, WithoutIcuOrLibcurlTheRunGoesOnAndSaysOnceWhatIsMissing) {
  std::ofstream(dir / "journal.script") << "wait 3\ntap 320 656\nwait 1\nshot journal\n";
  struct Case {
    std::string file, package, consequence;
    std::vector<std::string> extra;  // options after the headless ones
    int runs;                        // the message check asks the server from the second start
  };
  // The name and the package of the ICU library carry the version this test was built with, so
  // they follow an upgrade without a change here.
  const std::vector<Case> cases = {
      {std::string("libicui18n.so.") + U_ICU_VERSION_SHORT,
       std::string("libicu") + U_ICU_VERSION_SHORT, "dates are shown as year-month-day", {}, 1},
      {"libcurl.so.4", "libcurl4", "nothing is sent to or asked of a server",
       {"--server", "http://127.0.0.1:9/"}, 2},
  };
  for (const Case& c : cases) {
    const fs::path data = dir / ("data-" + c.package);
    fs::create_directories(data);
    // A saved reading gives the journal screen a date to show, which is what brings the ICU
    // library into play.
    std::ofstream(data / "AppStatus.json")
        << R"({"journalEntries":[{"time":1.4e12,"question":"first","cards":"3,5,8","type":2}],)"
           R"("lastUsedEmail":"","lastUsedFrom":"","lastServerMessageDate":null})";
    auto args = headless(SOLTARIN_BINARY_DIR, data);
    args[2] = (dir / "journal.script").string();
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Outcome run;
    // The runs share one data folder, so the second counts as a second start. Each result replaces
    // the one before, and the checks see the last.
    for (int i = 0; i < c.runs; ++i) run = runProgram(args, dir, without(c.file));
    // A missing optional library takes a feature away but does not make the run fail.
    EXPECT_EQ(run.status, 0) << c.file << "\n" << run.err;
    EXPECT_TRUE(namesLibrary(run.err, c.file, c.consequence, c.package)) << run.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "journal.png")) << c.file;
  }
}
