// Start-up from process start to the running main menu on the headless host, and memory at
// the main menu. The splash's fixed 1.5 s pass on the virtual clock, so they cost nothing here.
//   StartupBench [--app-dir DIR] [--device NAME] [--data-dir DIR]
// The data folder is left as a first run that stayed long enough to store its thumbnails
// leaves it, for timing later starts from.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <optional>

#include "app/Cards/ThumbnailsFactory.h"
#include "app/Launcher.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureBudget.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"

void registerEmbeddedResources();

namespace {
double rssMiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * 4096.0 / (1024 * 1024);
}
}  // namespace

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  registerEmbeddedResources();
  // As the program does: the runtime first, for the device and the folders, then the host.
  auto runtime = std::make_unique<platform::Runtime>();
  platform::LaunchOptions o;
  o.appDir = SOLTARIN_BINARY_DIR;
  o.dataDir = "/tmp/soltarin-startup-bench";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--app-dir") o.appDir = argv[i + 1];
    if (a == "--device") o.device = argv[i + 1];
    if (a == "--data-dir") o.dataDir = argv[i + 1];
  }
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
  auto main = app::Launcher::start(host);
  auto engine = main->engine();
  int frames = 0;
  while (!engine->running() && engine->missingAssets().empty() && frames < 100000) {
    host.step();
    ++frames;
  }
  auto t1 = std::chrono::steady_clock::now();
  if (!engine->running()) {
    std::fprintf(stderr, "did not reach the main menu (%zu files missing)\n",
                 engine->missingAssets().size());
    return 1;
  }
  host.renderFrame();  // the first picture of the menu
  auto t2 = std::chrono::steady_clock::now();
  const double menuResident = rssMiB();
  // The whole map at the menu, for looking into where the memory goes.
  if (const char* path = std::getenv("STARTUP_SMAPS")) {
    std::ifstream in("/proc/self/smaps");
    std::ofstream(path) << in.rdbuf();
  }
  const double menuDecoded = platform::PictureBudget::decodedBytes() / 1048576.0;
  // Every face drawn once, as opening each card in turn does; the budget keeps a few decoded.
  for (int card = 1; card <= 44; ++card) {
    auto face =
        larkmoss::tools::AssetLoader::getInstance().getBitmap("Card-" + std::to_string(card));
    if (!face) continue;
    auto picture = platform::Bitmap::create(face, true);
    host.stage().addChild(picture);
    host.renderFrame();
    host.stage().removeChild(picture.get());
    host.step();
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  double boot = std::chrono::duration<double, std::milli>(t1 - t0).count();
  double first = std::chrono::duration<double, std::milli>(t2 - t1).count();
  std::printf(
      "device %s, stage %dx%d: start-up to main menu %.1f ms (%d frames, %.2f s on the "
      "virtual clock), first frame %.1f ms, resident %.1f MiB at the menu (%.1f MiB of it decoded "
      "pictures), %.1f MiB after every card was opened once, peak %.1f MiB\n",
      o.device.empty() ? "linux" : o.device.c_str(), w, h, boot, frames, frames / 60.0, first,
      menuResident, menuDecoded, rssMiB(), ru.ru_maxrss / 1024.0);
  app::ThumbnailsFactory::instance().waitUntilStored();
  return 0;
}
