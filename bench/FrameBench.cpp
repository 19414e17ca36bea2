// Frame cost of the display platform against the irreducible work of the same frame: one raw
// bilinear stretch of each picture it draws onto a frame of that size, clipped to the rows the
// frame redrew, measured in the same run. A layer on screen moves every frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "FrameFloor.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Fills the picture with a gradient crossed with an x-xor-y pattern, so neighbouring pixels
// differ; `seed` shifts red and blue, which makes pictures of one size differ from each other.
std::shared_ptr<BitmapData> picture(int w, int h, bool transparent, uint32_t seed) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t r = (x * 255 / w + seed) & 255, g = (y * 255 / h) & 255, b = ((x ^ y) + seed) & 255;
      // With alpha 200 a full red of 255 is stored as 200: no channel may exceed its alpha in the
      // premultiplied layout that cairo's ARGB32 reads.
      uint32_t a = transparent ? 200u : 255u;
      // premultiplied
      px[size_t(y) * w + x] =
          (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
    }
  return std::make_shared<BitmapData>(w, h, transparent, std::move(px));
}

struct Layer {
  std::shared_ptr<BitmapData> data;
  Matrix m;  // design units
};

struct Scene {
  std::vector<Layer> layers;
};

Scene sceneCard() {
  return {{{picture(640, 960, false, 1), {}},
           {picture(640, 960, false, 90), {}},
           {picture(640, 960, true, 170), {}}}};
}

Scene sceneStrip() {
  Scene s{{{picture(640, 960, false, 1), {}}}};
  // One picture serves all 44 layers, so the strip measures many draws rather than many sources.
  auto thumb = picture(213, 320, false, 60);
  // 44 thumbnails along a strip at y 530, scales 0.4 to 1.6; half of them off screen.
  double x = -2200;
  for (int i = 0; i < 44; ++i) {
    // The scale peaks at 1.6 for i = 33 and falls to 0.4 at i = 11; further left the formula drops
    // below that, to -0.2 at i = 0, hence the clamp.
    double sc = 0.4 + 1.2 * (1 - std::abs(i - 33.0) / 22.0);
    sc = std::clamp(sc, 0.4, 1.6);
    // 160 is half the thumbnail's height, so the centre stays at y 530 at any scale: 0.4 spans 466
    // to 594.
    s.layers.push_back({thumb, Matrix::compose(x, 530 - 160 * sc, sc, sc, 0)});
    x += 213 * sc + 10;
    if (i == 21) x = 40;  // from here on screen
  }
  return s;
}

// Carries over only the position and the two scales of each matrix, which suffices while scenes
// hold no rotation or skew. Layers are added in scene order, so the last one ends on top, where
// BM_Frame looks for the one to move.
void build(HeadlessHost& host, const Scene& scene) {
  for (auto& l : scene.layers) {
    auto b = Bitmap::create(l.data, true);
    b->setPosition(l.m.tx, l.m.ty);
    b->setScaleX(l.m.a);
    b->setScaleY(l.m.d);
    host.stage().addChild(b);
  }
}

// `v` must hold at least one sample, as there is no check for an empty list.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_Frame(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  Scene scene = state.range(2) == 0 ? sceneCard() : sceneStrip();
  HeadlessHost host(w, h);
  build(host, scene);
  // The layer that moves: the topmost one the frame shows.
  Stage& stage = host.stage();
  const Rectangle screen{0, 0, double(w), double(h)};
  DisplayObject* moving = nullptr;
  for (int i = stage.numChildren() - 1; i >= 0 && !moving; --i) {
    Rectangle shown = stage.getChildAt(i)->getBounds(&stage);
    shown = Matrix::scaling(w / 640.0, h / 960.0).apply(shown);
    if (shown.intersects(screen)) moving = stage.getChildAt(i);
  }
  std::vector<uint32_t> frame(size_t(w) * h);
  stage.renderTo(frame.data(), w, h, true);
  std::vector<double> frames;
  Rectangle redrawn;
  bool flip = false;
  for (auto _ : state) {
    // A real change every frame: a layer on screen moves by a unit and back.
    moving->setX(moving->x() + (flip ? 1 : -1));
    flip = !flip;
    auto t0 = Clock::now();
    redrawn = stage.renderTo(frame.data(), w, h);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  double f = median(frames);
  // The same pictures stretched once each, clipped to the rows the frame redrew.
  double irr = framefloor::floorMs(framefloor::drawnPictures(stage, w, h), w, h, redrawn, 30);
  // Unchanged frames: the whole step of the host when nothing moved.
  host.setDrawEveryFrame(true);
  host.step();
  std::vector<double> idle;
  for (int i = 0; i < 2000; ++i) {
    auto t0 = Clock::now();
    host.step();
    idle.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["frame_ms"] = f;
  state.counters["irreducible_ms"] = irr;
  state.counters["ratio"] = f / irr;
  state.counters["redrawn_rows"] = redrawn.height;
  state.counters["unchanged_ms"] = median(idle);
  state.SetLabel(state.range(2) == 0 ? "background+card+overlay" : "background+44 thumbnails");
}

}  // namespace

// The arguments are frame width, frame height and scene, where 0 picks sceneCard and 1 sceneStrip.
BENCHMARK(BM_Frame)
    ->Args({450, 974, 0})
    ->Args({1080, 1920, 0})
    ->Args({450, 974, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
