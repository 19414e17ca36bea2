// From the quit to the end of the process, right after the main menu of a first run (the
// thumbnail store under way) and of a later one (nothing to store), on two cores that threads
// of this benchmark keep busy, and on idle cores. Side by side in one run, interleaved: the
// quit as the program does it, the quit that waited for the store, and the floor, a process
// booted the same way that ends with `_Exit` at once.
//   QuitBench [--app-dir DIR] [--rounds N]
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <optional>

#include "BenchStats.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Launcher.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/host/HeadlessHost.h"

void registerEmbeddedResources();

namespace fs = std::filesystem;

namespace {

enum class Quit { AsTheProgram, WaitingForTheStore, Floor, StoreAll };

uint64_t nowNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// In the child: the program's start to the running menu, a few frames more, then the quit.
[[noreturn]] void runChild(const std::string& appDir, const std::string& dataDir, Quit quit,
                           int pipeFd) {
  registerEmbeddedResources();
  auto runtime = std::make_unique<platform::Runtime>();
  platform::LaunchOptions o;
  o.appDir = appDir;
  o.dataDir = dataDir;
  // The host goes after the services, whose owner holds the configuration from the start.
  std::optional<platform::HeadlessHost> hostSlot;
  larkmoss::tools::ServiceOwner services;
  std::string error;
  if (!app::Launcher::configure(o, error)) std::_Exit(2);
  int w, h;
  app::Launcher::stageSize(w, h);
  platform::HeadlessHost& host = hostSlot.emplace(w, h, std::move(runtime));
  auto main = app::Launcher::start(host);
  for (int frames = 0; !main->engine()->running() && frames < 100000; ++frames) host.step();
  if (!main->engine()->running()) std::_Exit(3);
  // The menu drawn, as a window shows it: the store starts behind it, and a user's quit comes a
  // few frames later at the earliest.
  host.renderFrame();
  host.advanceFrames(6);
  if (quit == Quit::StoreAll) {
    app::ThumbnailsFactory::instance().waitUntilStored();
    std::_Exit(0);
  }
  const uint64_t t0 = nowNs();
  if (::write(pipeFd, &t0, sizeof t0) != sizeof t0) std::_Exit(4);
  if (quit == Quit::Floor) std::_Exit(0);
  if (quit == Quit::WaitingForTheStore) app::ThumbnailsFactory::instance().stopStoring();
  app::Launcher::exitNow(0);
}

// Milliseconds from the child's quit to its end as its parent sees it; negative on failure.
double quitMs(const std::string& appDir, const std::string& dataDir, Quit quit, bool pinned) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (pinned) {
      cpu_set_t two;
      CPU_ZERO(&two);
      CPU_SET(0, &two);
      CPU_SET(1, &two);
      sched_setaffinity(0, sizeof two, &two);
    }
    runChild(appDir, dataDir, quit, fds[1]);
  }
  ::close(fds[1]);
  uint64_t t0 = 0;
  const bool got = ::read(fds[0], &t0, sizeof t0) == sizeof t0;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const uint64_t t1 = nowNs();
  ::close(fds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the child ended with status %d\n", status);
    return -1;
  }
  if (!got) return 0;
  return double(t1 - t0) / 1e6;
}

// Threads spinning on cores 0 and 1, at the priority of anyone's build, a few on each as
// when several builds share them.
class BusyCores {
 public:
  BusyCores() {
    for (int i = 0; i < 8; ++i)
      _threads.emplace_back([this, c = i % 2] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(c, &one);
        sched_setaffinity(0, sizeof one, &one);
        while (!_stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyCores() {
    _stop = true;
    for (auto& t : _threads) t.join();
  }

 private:
  std::atomic<bool> _stop{false};
  std::vector<std::thread> _threads;
};

std::string freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "soltarin-quit-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  std::string appDir = SOLTARIN_BINARY_DIR;
  int rounds = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--app-dir") appDir = argv[i + 1];
    if (a == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  // The folder a first run leaves once its thumbnails are stored.
  const std::string warm = freshFolder();
  if (quitMs(appDir, warm, Quit::StoreAll, false) < 0) {
    std::fprintf(stderr, "the program did not reach its menu\n");
    return 1;
  }
  struct Case {
    const char* name;
    Quit quit;
    bool later;
    std::vector<double> busy, idle;
  };
  std::vector<Case> cases = {{"first run, quit as the program does", Quit::AsTheProgram, false},
                             {"first run, quit waiting for the store to end", Quit::WaitingForTheStore,
                              false},
                             {"later run, quit as the program does", Quit::AsTheProgram, true},
                             {"floor: the same process ending with _Exit", Quit::Floor, false}};
  for (int r = 0; r < rounds; ++r)
    for (bool busy : {true, false})
      for (Case& c : cases) {
        const std::string data = freshFolder();
        if (c.later) fs::copy(warm, data, fs::copy_options::recursive);
        double ms;
        if (busy) {
          BusyCores cores;
          ms = quitMs(appDir, data, c.quit, true);
        } else {
          ms = quitMs(appDir, data, c.quit, false);
        }
        if (ms >= 0) (busy ? c.busy : c.idle).push_back(ms);
        std::error_code ec;
        fs::remove_all(data, ec);
      }
  std::error_code ec;
  fs::remove_all(warm, ec);
  const double floorBusy = benchstats::median(cases.back().busy);
  std::printf("quit to process end, median of %d (ms); two cores kept busy | idle cores\n", rounds);
  for (const Case& c : cases)
    std::printf("  %-45s %8.1f (max %7.1f, ratio to floor %5.1f) | %6.1f\n", c.name,
                benchstats::median(c.busy), benchstats::maximum(c.busy),
                floorBusy > 0 ? benchstats::median(c.busy) / floorBusy : 0,
                benchstats::median(c.idle));
  return 0;
}
