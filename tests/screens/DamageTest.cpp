#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "larkmoss/tools/AlertManager.h"

namespace {

struct DamageRun {
  const char* profile;
  // The window host draws a tall change in bands on several threads.
  int threads;
};
void PrintTo(const DamageRun& run, std::ostream* out) {
  *out << run.profile << ", " << run.threads << (run.threads == 1 ? " thread" : " threads");
}

// Each frame is drawn the way the window host draws it (only what changed since the last
// frame, into the same buffer) and compared with the same frame drawn whole.
class DamageTest : public ScreensFixture, public testing::WithParamInterface<DamageRun> {
 protected:
  void frame() {
    host().step();
    host().renderFrame();
    if (host().stage().lastBands() > 1) ++_banded;
    const std::span<const uint32_t> drawn = host().frame();
    _whole.resize(drawn.size());
    host().stage().drawWhole(_whole.data(), host().frameWidth(), host().frameHeight());
    ++_frames;
    if (std::memcmp(_whole.data(), drawn.data(), drawn.size_bytes()) == 0) return;
    // cairo rounds an antialiased edge that crosses the band's first or last row apart by at
    // most one level in a channel when the band is clipped; anything more is a missed change.
    int worst = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      if (_whole[i] == drawn[i]) continue;
      for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((_whole[i] >> shift) & 255) -
                                         int((drawn[i] >> shift) & 255)));
    }
    if (worst > _worst) {
      _worst = worst;
      _where = _scene + ", frame " + std::to_string(_frames);
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(double x, double y) {
    host().pointerDown(x, y);
    frame();
  }
  void drag(double x1, double y1, double x2, double y2, int steps) {
    press(x1, y1);
    for (int i = 1; i <= steps; ++i) {
      host().pointerMove(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
      frame();
    }
    host().pointerUp(x2, y2);
    frame();
  }
  void tap(double x, double y) {
    press(x, y);
    host().pointerUp(x, y);
    frame();
  }

  std::vector<uint32_t> _whole;  // the frame drawn whole, reused from frame to frame
  std::string _scene, _where;
  int _frames = 0, _worst = 0, _banded = 0;
};

}  // namespace

TEST_P(DamageTest, RedrawingWhatChangedGivesTheSamePixelsAsRedrawingEverything) {
  const DamageRun run = GetParam();
  ASSERT_TRUE(boot(run.profile));
  host().stage().setDrawThreads(run.threads);
  host().renderFrame(true);
  auto browse = app::ScreenIntro::instance().mainButtons().at("btnBrowse");
  struct Scene {
    const char* name;
    std::function<void()> play;
  };
  const std::vector<Scene> scenes = {
      {"menu button to the browse strip",
       [&] {
         tap(centreOf(*browse).x, centreOf(*browse).y);
         frames(40);
       }},
      {"strip dragged and flung", [&] { drag(500, 530, 140, 530, 12), frames(90); }},
      {"strip dragged back slowly", [&] { drag(200, 530, 420, 530, 30), frames(120); }},
      {"a card grows from its thumbnail", [&] { tap(320, 530), frames(100); }},
      {"toolbar fades in and out", [&] { tap(600, 300), frames(40), tap(600, 300), frames(40); }},
      {"the card turns to its text", [&] { drag(560, 480, 80, 480, 8), frames(80); }},
      {"the text scrolls and springs back", [&] { drag(320, 700, 320, 150, 10), frames(120); }},
      {"a dialog over everything",
       [&] {
         auto& alerts = larkmoss::tools::AlertManager::instance();
         alerts.InitStage(host().stagePtr());
         alerts.showSimpleModal("Title", "A message", "OK");
         frames(30);
         for (double y = 420; y <= 600; y += 30) host().pointerMove(320, y), frame();
         tap(320, 560);
         frames(30);
       }},
  };
  for (const Scene& s : scenes) {
    _scene = s.name;
    s.play();
  }
  // Bands start the sampling of a picture they cut at their own rows, a 65536th of a pixel
  // apart: one step of a smoothed pixel's weights, two levels on a sharp edge.
  EXPECT_LE(_worst, run.threads > 1 ? 2 : 1) << _where;
  if (run.threads > 1) {
    EXPECT_GT(_banded, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(ProfileAndThreads, DamageTest,
                         testing::Values(DamageRun{"windows", 1}, DamageRun{"android", 1},
                                         DamageRun{"android", 4}),
                         [](const testing::TestParamInfo<DamageRun>& info) {
                           const int n = info.param.threads;
                           return std::string(info.param.profile) + "_" + std::to_string(n) +
                                  (n == 1 ? "_thread" : "_threads");
                         });
