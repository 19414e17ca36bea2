// A journal of 1,000 saved readings (and 10,000 for the save): reading the status record at
// start-up, opening the journal screen, turning a page, and saving after an edit, each against
// the irreducible work of the same step measured in the same run (parsing the record's JSON text
// alone; writing its bytes to a file and flushing them to the disk). Needs the artwork of the
// build folder (the "assets" target).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include "BenchApp.h"
#include "BenchStats.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Screen/ScreenJournal.h"
#include "app/ScreenIntro.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/DeviceEnvironment.h"
#include "app/Tools/StringsManager.h"
#include "app/oEngine.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/io/RecordStore.h"
#include "platform/native/DeviceProfile.h"

void registerEmbeddedResources();

using namespace platform;
using namespace benchstats;

namespace {

constexpr int kEntries = 1000;

// A storage folder of its own holding a status record of `kEntries` readings of every type,
// with topics of ordinary length, some accented.
class Storage {
 public:
  explicit Storage(int pEntries = kEntries) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soltarin-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    _saved = AppPaths::shared().storageFolder();
    AppPaths::shared().setStorageFolder(folder);
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < pEntries; ++i) {
      const int type = i % 4 + 1;
      std::string cards = type == 2 ? "3,-44,12" : type == 3 ? "7,21,-5,30,16" : "9";
      entries.push_back(
          {{"time", 1.7e12 - i * 3.6e6},
           {"question", "Ma relation avec \xC3\xA9l\xC3\xA9onore, semaine " + std::to_string(i)},
           {"cards", cards},
           {"type", type}});
    }
    record = {{"journalEntries", entries},
              {"lastUsedEmail", "reader@mail.example"},
              {"lastUsedFrom", "Ann"},
              {"lastServerMessageDate", nullptr}};
    RecordStore(folder).write("AppStatus", record);
    text = record.dump();
  }
  ~Storage() {
    AppPaths::shared().setStorageFolder(_saved);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::string folder;
  nlohmann::json record;
  std::string text;

 private:
  std::string _saved;
};

// The application booted to its main menu with the journal screen made, the record read.
struct App : BenchApp<HeadlessHost> {
  explicit App(int w = 450, int h = 974)
      : BenchApp(
            [folder = AppPaths::shared().storageFolder()](HeadlessHost& h) {
              // The host's runtime keeps folders of its own: the record's goes there.
              AppPaths::shared().setStorageFolder(folder);
              app::ApplicationManager::instance().initApplication(h.stagePtr(), Sprite::create(),
                                                                  640, 960);
            },
            w, h) {
    if (!ok) return;
    app::ScreenJournal::instance().addToContainer(root, false);
    // The screen covers the menu while open and has the toolbar, as in a run.
    app::oEngine::connectScreens();
    host->step();
    ok = larkmoss::tools::AssetLoader::getInstance().getSwf("ScreenJournal") &&
         app::ApplicationManager::instance().journal.entries.size() == size_t(kEntries);
  }
};

// Start-up's reading of the record into the journal, against parsing its text alone.
void BM_LoadRecord(benchmark::State& state) {
  Storage storage;
  DeviceProfile::setCurrent(*DeviceProfile::byName("linux"));
  auto stage = std::make_shared<Stage>();
  std::vector<double> times, floors;
  for (auto _ : state) {
    larkmoss::tools::SingletonRegistry::resetAll();
    auto t0 = Clock::now();
    app::ApplicationManager::instance().initApplication(stage, Sprite::create(), 640, 960);
    times.push_back(msSince(t0));
    if (app::ApplicationManager::instance().journal.entries.size() != size_t(kEntries))
      return state.SkipWithError("the record did not load");
    state.PauseTiming();
    auto f0 = Clock::now();
    benchmark::DoNotOptimize(nlohmann::json::parse(storage.text));
    floors.push_back(msSince(f0));
    state.ResumeTiming();
  }
  larkmoss::tools::SingletonRegistry::resetAll();
  state.counters["load_ms"] = median(times);
  state.counters["parse_only_ms"] = median(floors);
  state.counters["ratio"] = median(floors) > 0 ? median(times) / median(floors) : 0;
  state.counters["record_kB"] = double(storage.text.size()) / 1024;
}

// From the journal button's action to the first frame of the screen drawn.
void BM_OpenJournalScreen(benchmark::State& state) {
  Storage storage;
  App a(int(state.range(0)), int(state.range(1)));
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  auto& screen = app::ScreenJournal::instance();
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    screen.showScreen();
    a.host->step();
    a.host->renderFrame();
    times.push_back(msSince(t0));
    state.PauseTiming();
    screen.endJournal();
    a.host->advanceFrames(2);
    a.host->renderFrame();
    state.ResumeTiming();
  }
  state.counters["open_ms"] = median(times);
  state.counters["open_max_ms"] = maximum(times);
  state.counters["frames_of_budget"] = median(times) / kFrameBudgetMs;
}

// Every frame of a page turn (0.72 s), forward then back, drawn.
void BM_TurnPage(benchmark::State& state) {
  Storage storage;
  App a(int(state.range(0)), int(state.range(1)));
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  auto& screen = app::ScreenJournal::instance();
  screen.showScreen();
  a.host->advanceFrames(30);
  std::vector<double> frames;
  int i = 0;
  const int turn = 48;
  for (auto _ : state) {
    const int f = i++ % (2 * turn);
    if (f == 0) screen.showOlder();
    if (f == turn) screen.showNewer();
    auto t0 = Clock::now();
    a.host->step();
    if (a.host->stage().needsRedraw()) a.host->renderFrame();
    frames.push_back(msSince(t0));
  }
  state.counters["frame_ms"] = median(frames);
  state.counters["frame_max_ms"] = maximum(frames);
  state.counters["worst_frames_of_budget"] = maximum(frames) / kFrameBudgetMs;
}

// OK pressed on an edited topic: what the interface thread spends on the journal's save of the
// whole record (the frame it holds), and the time until the record is on the disk, against
// writing the same bytes to a file and flushing them. Entries as the argument.
void BM_SaveAfterEdit(benchmark::State& state) {
  const int count = int(state.range(0));
  Storage storage(count);
  DeviceProfile::setCurrent(*DeviceProfile::byName("linux"));
  larkmoss::tools::SingletonRegistry::resetAll();
  auto& manager = app::ApplicationManager::instance();
  manager.initApplication(std::make_shared<Stage>(), Sprite::create(), 640, 960);
  if (manager.journal.entries.size() != size_t(count))
    return state.SkipWithError("the record did not load");
  const std::string raw = storage.folder + "/raw.json";
  std::vector<double> times, stored, floors;
  int n = 0;
  for (auto _ : state) {
    const app::JournalEntryPtr& entry = manager.journal.entries[size_t(n++ % count)];
    entry->question = "Edited topic " + std::to_string(n);
    auto t0 = Clock::now();
    manager.journal.afterEdition(entry, app::OverlayJournalEntry::RESULT_VALIDATE);
    times.push_back(msSince(t0));
    manager.finishSaves();
    stored.push_back(msSince(t0));
    state.PauseTiming();
    // The edit is in the file.
    if (RecordStore(storage.folder).read("AppStatus")["journalEntries"][(n - 1) % count]
            ["question"] != entry->question)
      return state.SkipWithError("the save did not reach the file");
    auto f0 = Clock::now();
    int fd = ::open(raw.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      benchmark::DoNotOptimize(::write(fd, storage.text.data(), storage.text.size()));
      ::fsync(fd);
      ::close(fd);
    }
    floors.push_back(msSince(f0));
    state.ResumeTiming();
  }
  larkmoss::tools::SingletonRegistry::resetAll();
  state.counters["ui_thread_ms"] = median(times);
  state.counters["ui_thread_max_ms"] = maximum(times);
  state.counters["on_disk_ms"] = median(stored);
  state.counters["write_fsync_ms"] = median(floors);
  state.counters["ratio"] = median(floors) > 0 ? median(stored) / median(floors) : 0;
}

}  // namespace

BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenJournalScreen)
    ->Args({450, 974})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK(BM_TurnPage)
    ->Args({450, 974})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(192);
BENCHMARK(BM_SaveAfterEdit)
    ->Arg(kEntries)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char** argv) {
  registerEmbeddedResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
