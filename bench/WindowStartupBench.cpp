// Start-up in a real window, as a user sees it: from process start to the splash's first
// presented frame and to the main menu's first presented frame (`bench/window-startup` runs it
// fresh and warm beside its floor). With --floor it is the floor instead: a process of the same
// stack that opens the same window, decodes one card face, sets one line of text and presents
// one frame of them. Needs an X display.
//   WindowStartupBench [--app-dir DIR] [--data-dir DIR]
//   WindowStartupBench --floor SW SH WW WH [--app-dir DIR]
// Prints "splash_ms A menu_ms B window SW SH WW WH", or "frame_ms A" for the floor.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/Launcher.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/display/Bitmap.h"
#include "platform/events/RunLoop.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/SdlHost.h"
#include "platform/io/ImageDecoder.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

void registerEmbeddedResources();

using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point kStart = Clock::now();

double sinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - kStart).count();
}

// One frame of the window's own loop: events, a step, the present, the wait for the next frame.
void frame(platform::SdlHost& host) { host.runFor(1 / 60.0); }

int floorRun(int sw, int sh, int ww, int wh, const std::string& appDir) {
  registerEmbeddedResources();
  platform::SdlHost host(sw, sh, ww, wh, "Soltarin");
  if (!host.ok()) return 1;
  std::ifstream in(appDir + "/Assets/Card-01.jpg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto face = platform::ImageDecoder::decodeJpeg(bytes);
  if (!face) {
    std::fprintf(stderr, "the card face does not decode\n");
    return 1;
  }
  auto picture = platform::Bitmap::create(face, true);
  picture->setWidth(640);
  picture->setHeight(960);
  host.stage().addChild(picture);
  auto text = platform::TextField::create();
  platform::TextFormat format;
  format.font = "Times New Roman";
  format.size = 28;
  format.color = 0xFFFFFF;
  text->setDefaultTextFormat(format);
  text->setWidth(560);
  text->setX(40);
  text->setY(400);
  text->setText("Draw a card");
  host.stage().addChild(text);
  frame(host);
  std::printf("frame_ms %.1f\n", sinceStart());
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  platform::LaunchOptions o;
  o.appDir = SOLTARIN_BINARY_DIR;
  o.dataDir = "/tmp/soltarin-window-startup-bench";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--floor" && i + 4 < argc)
      return floorRun(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]),
                      std::atoi(argv[i + 4]), o.appDir);
    if (i + 1 >= argc) break;
    if (a == "--app-dir") o.appDir = argv[++i];
    if (a == "--data-dir") o.dataDir = argv[++i];
  }
  // As the program starts: the runtime, the services owner, the configuration, the window.
  registerEmbeddedResources();
  auto runtime = std::make_unique<platform::Runtime>();
  std::optional<platform::SdlHost> hostSlot;
  larkmoss::tools::ServiceOwner services;
  std::string error;
  if (!app::Launcher::configure(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int sw, sh, dw = 1280, dh = 1024, ww, wh;
  app::Launcher::stageSize(sw, sh);
  platform::SdlHost::desktopSize(dw, dh);
  app::Launcher::windowSize(dw, dh, ww, wh, 1.0);
  platform::SdlHost& host = hostSlot.emplace(sw, sh, ww, wh, "Soltarin", std::move(runtime));
  if (!host.ok()) {
    std::fprintf(stderr, "no window could be made\n");
    return 1;
  }
  auto main = app::Launcher::start(host, dw, dh);
  auto engine = main->engine();
  frame(host);
  const double splash = sinceStart();
  while (!engine->running() && engine->missingAssets().empty() && sinceStart() < 30000)
    frame(host);
  if (!engine->running()) {
    std::fprintf(stderr, "did not reach the main menu\n");
    return 1;
  }
  // The frame that put the menu on the stage drew and presented it; each figure, the floor's
  // too, ends with its frame's wait for the next one (under 1/60 s).
  const double menu = sinceStart();
  std::printf("splash_ms %.1f menu_ms %.1f window %d %d %d %d\n", splash, menu, sw, sh, ww, wh);
  std::fflush(nullptr);
  app::Launcher::exitNow(0);
}
