// Resident memory of the whole program, booted as start-up boots it on the headless host with
// every frame drawn as a window draws it: after every card was opened in the browse screen,
// after a five-card reading whose cards were all opened, and after paging a journal of 60
// readings, three passes in a row (flat when nothing leaks). Against the process's own floor:
// the same boot stopped at the main menu.
//   MemoryBench [--app-dir DIR] [--device NAME] [--passes N]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <cctype>
#include <string>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Launcher.h"
#include "app/Screen/ScreenBrowseCards.h"
#include "app/Screen/ScreenDrawCard.h"
#include "app/Screen/ScreenJournal.h"
#include "app/Readings/Reading.h"
#include "larkmoss/ui/IPhoneCarouselScale.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/display/PictureBudget.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/RecordStore.h"

void registerEmbeddedResources();

namespace {

double residentMiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * 4096.0 / (1024 * 1024);
}

double peakMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

// A journal of `n` readings of every type for the journal screen to page through.
void writeJournal(const std::string& folder, int n) {
  nlohmann::json entries = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    const int type = i % 4 + 1;
    entries.push_back({{"time", 1.7e12 - i * 3.6e6},
                       {"question", "Topic " + std::to_string(i)},
                       {"cards", type == 2 ? "3,-44,12" : type == 3 ? "7,21,-5,30,16" : "9"},
                       {"type", type}});
  }
  platform::RecordStore(folder).write("AppStatus", {{"journalEntries", entries},
                                                    {"lastUsedEmail", "reader@mail.example"},
                                                    {"lastUsedFrom", "Ann"},
                                                    {"lastServerMessageDate", nullptr}});
}

// The strip dragged slowly until its `item`-th thumbnail is well inside the screen, then that
// thumbnail tapped, as a user opens it. False when it never came into view.
bool tapStripItem(platform::HeadlessHost& host, app::ScreenBrowseCards& browse, int item) {
  const auto& strip = browse.thumbnails();
  if (!strip || item >= strip->numChildren()) return false;
  for (int tries = 0; tries < 40; ++tries) {
    const platform::Rectangle shown = strip->getChildAt(item)->getBounds(&host.stage());
    const double x = shown.x + shown.width / 2, y = shown.y + shown.height / 2;
    // Whole on the screen (where the strip comes to rest depends on the screen's proportions).
    if ((x > 160 && x < 480) || (shown.x >= 0 && shown.x + shown.width <= 640)) {
      host.tap(x, y);
      return true;
    }
    // Slowly, and held still before the release, so the strip does not fly on.
    const double step = std::clamp((320 - x) / 10, -20.0, 20.0);
    host.pointerDown(320, 530);
    for (int i = 1; i <= 10; ++i) {
      host.pointerMove(320 + step * i, 530);
      host.advanceFrames(1);
    }
    host.advanceFrames(10);
    host.pointerUp(320 + step * 10, 530);
    host.advance(0.8);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  registerEmbeddedResources();
  auto runtime = std::make_unique<platform::Runtime>();
  platform::LaunchOptions o;
  o.appDir = SOLTARIN_BINARY_DIR;
  int passes = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--app-dir") o.appDir = argv[i + 1];
    if (a == "--device") o.device = argv[i + 1];
    if (a == "--passes") passes = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "soltarin-memory-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  o.dataDir = pattern;
  writeJournal(o.dataDir, 60);
  // The host goes after the services, whose owner holds the configuration from the start.
  std::optional<platform::HeadlessHost> hostSlot;
  larkmoss::tools::ServiceOwner services;
  std::string error;
  if (!app::Launcher::configure(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int w, h;
  app::Launcher::stageSize(w, h);
  platform::HeadlessHost& host = hostSlot.emplace(w, h, std::move(runtime));
  // Every frame that changed is drawn, as in a window.
  host.setDrawEveryFrame(true);
  auto main = app::Launcher::start(host);
  for (int frames = 0; !main->engine()->running() && frames < 100000; ++frames) host.step();
  if (!main->engine()->running()) {
    std::fprintf(stderr, "did not reach the main menu\n");
    return 1;
  }
  host.advance(1);
  const double menu = residentMiB();
  std::printf("device %s, stage %dx%d: %.1f MiB at the main menu\n",
              o.device.empty() ? "linux" : o.device.c_str(), w, h, menu);
  auto& browse = app::ScreenBrowseCards::instance();
  auto& draw = app::ScreenDrawCard::instance();
  auto& journal = app::ScreenJournal::instance();
  bool allOpened = true;
  for (int pass = 1; pass <= passes; ++pass) {
    // Every card opened from the strip, one after the other, and closed again.
    browse.showScreen();
    host.advance(1);
    for (int card = 0; card < 44; ++card) {
      if (!tapStripItem(host, browse, card)) {
        if (allOpened) std::fprintf(stderr, "card %d of the strip never came into view\n", card);
        allOpened = false;
      }
      host.advance(1.5);
      if (!browse.card()) {
        if (allOpened) std::fprintf(stderr, "card %d of the strip did not open\n", card);
        allOpened = false;
      }
      browse.endReading();
      host.advance(1);
    }
    browse.endBrowsing();
    host.advance(1.5);
    const double browsed = residentMiB();
    // A five-card reading shown again, each of its cards opened and closed.
    draw.showScreen();
    draw.showReading(3, "7,21,-5,30,16", "A reading");
    host.advance(2.5);
    if (draw.currentReading())
      for (const auto& slot : draw.currentReading()->slots()) {
        draw.drawCard(slot);
        host.advance(1.5);
        if (!draw.card()) {
          if (allOpened) std::fprintf(stderr, "a card of the reading did not open\n");
          allOpened = false;
        }
        draw.backToDrawnCards();
        host.advance(1);
      }
    draw.confirmedExit();
    host.advance(1.5);
    const double read = residentMiB();
    // The journal paged to its end and back.
    journal.showScreen();
    host.advance(1);
    for (int page = 0; page < 6; ++page) {
      journal.showOlder();
      host.advance(1);
    }
    for (int page = 0; page < 6; ++page) {
      journal.showNewer();
      host.advance(1);
    }
    journal.endJournal();
    host.advance(1.5);
    const double paged = residentMiB();
    if (std::getenv("MEMORY_DETAIL")) {
      malloc_trim(0);
      std::printf("    after malloc_trim %.1f MiB\n", residentMiB());
      std::ifstream in("/proc/self/smaps");
      std::string line, name;
      std::map<std::string, long> byName;
      while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < 16) {
          auto sp = line.find_last_of(' ');
          name = line.size() > 73 ? line.substr(73) : "[anon]";
          (void)sp;
        } else if (line.rfind("Rss:", 0) == 0) {
          byName[name] += std::atol(line.c_str() + 4);
        }
      }
      std::vector<std::pair<long, std::string>> top;
      for (auto& [n, kb] : byName) top.push_back({kb, n});
      std::sort(top.rbegin(), top.rend());
      const size_t lines = std::max(12, std::atoi(std::getenv("MEMORY_DETAIL")));
      for (size_t i = 0; i < top.size() && i < lines; ++i)
        std::printf("      %7.1f MiB %s\n", top[i].first / 1024.0, top[i].second.c_str());
    }
    if (const char* path = std::getenv("MEMORY_MAPS")) {
      std::ifstream in("/proc/self/smaps");
      std::ofstream(path) << in.rdbuf();
    }
    std::printf(
        "  pass %d: after every card was opened %.1f MiB, after the reading %.1f MiB, after the "
        "journal %.1f MiB (decoded pictures %.1f MiB)\n",
        pass, browsed, read, paged, platform::PictureBudget::decodedBytes() / 1048576.0);
  }
  std::printf("  peak %.1f MiB; goal 64 MB = 61.0 MiB%s\n", peakMiB(),
              allOpened ? "" : "; SOME CARDS DID NOT OPEN");
  std::error_code ec;
  std::filesystem::remove_all(o.dataDir, ec);
  app::Launcher::exitNow(allOpened ? 0 : 1);
}
