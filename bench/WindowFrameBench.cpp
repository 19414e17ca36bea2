// What a frame costs in a real window while the browse strip is dragged: drawing what changed
// and presenting it, at 450 x 974 and 1080 x 1920, against the same frames drawn and presented
// whole. Needs an X display (scripts/bench starts Xvfb when there is none) and the artwork of
// the build folder.
//   WindowFrameBench [--frames N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Screen/ScreenBrowseCards.h"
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
#include "platform/host/SdlHost.h"
#include "platform/io/AppPaths.h"
#include "platform/native/DeviceProfile.h"

void registerEmbeddedResources();

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// A window host showing the browse screen, its strip dragged back and forth; returns the
// median and 95th percentile of a whole frame (step: logic, drawing, presenting) in ms, and the
// share of frames drawn in bands on several threads.
bool measure(int w, int h, int frames, bool whole, double& median, double& p95, double& banded) {
  BenchApp<SdlHost> bench(nullptr, w, h, w, h, "frame bench");
  auto& host = bench.host;
  if (host->frameWidth() != w || host->frameHeight() != h) {
    std::fprintf(stderr, "the window is %dx%d, not %dx%d\n", host->frameWidth(),
                 host->frameHeight(), w, h);
    return false;
  }
  if (!bench.ok) {
    std::fprintf(stderr, "the catalogue did not load\n");
    return false;
  }
  app::ScreenBrowseCards::instance().addToContainer(bench.root, false);
  // The screen covers the menu while open and has the toolbar, as in a run.
  app::oEngine::connectScreens();
  app::ScreenBrowseCards::instance().showScreen();
  for (int i = 0; i < 60; ++i) host->step();

  std::vector<double> times;
  host->pointerDown(320, 530);
  host->step();
  for (int i = 0; i < frames; ++i) {
    // Back and forth across the strip at a steady hand's speed.
    double phase = (i % 120) / 120.0;
    double x = 320 + 250 * (phase < 0.5 ? 1 - 4 * phase : 4 * phase - 3);
    host->pointerMove(x, 530);
    if (whole) host->stage().markDirty();
    auto t0 = Clock::now();
    if (whole) host->renderFrame(true);
    host->step();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (host->stage().lastBands() > 1) banded += 1.0 / frames;
  }
  host->pointerUp(320, 530);
  std::sort(times.begin(), times.end());
  median = times[times.size() / 2];
  p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  registerEmbeddedResources();
  int frames = 360;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
  for (auto [w, h] : {std::pair{450, 974}, std::pair{1080, 1920}}) {
    double changed = 0, changed95 = 0, all = 0, all95 = 0, banded = 0, allBanded = 0;
    if (!measure(w, h, frames, false, changed, changed95, banded) ||
        !measure(w, h, frames, true, all, all95, allBanded))
      return 1;
    std::printf(
        "%dx%d, strip dragged: %.2f ms a frame (95%%: %.2f) drawing and presenting what changed; "
        "%.2f ms (95%%: %.2f) drawing and presenting it whole; %.0f%% and %.0f%% of the frames "
        "drawn in bands on several threads\n",
        w, h, changed, changed95, all, all95, banded * 100, allBanded * 100);
  }
  return 0;
}
