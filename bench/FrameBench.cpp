// Frame cost of the display platform against the irreducible work of the same frame: one raw
// bilinear stretch of each visible layer onto a frame of that size, measured in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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

// One raw bilinear stretch per visible layer, straight through cairo.
double irreducible(const Scene& scene, int w, int h, int rounds) {
  std::vector<uint32_t> frame(size_t(w) * h);
  cairo_surface_t* dst = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  std::vector<double> times;
  // Width and height stretch independently: 450x974 gives about 0.70 across and 1.01 down.
  double sx = w / 640.0, sy = h / 960.0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    cairo_t* cr = cairo_create(dst);
    for (auto& l : scene.layers) {
      Rectangle dev = Matrix(l.m).concat(Matrix::scaling(sx, sy)).apply(l.data->rect());
      // A layer wholly outside the frame costs nothing here, which keeps the yardstick to visible
      // work.
      if (!dev.intersects({0, 0, double(w), double(h)})) continue;
      // The surface wraps the layer's pixels without copying them, so only the stretch is timed,
      // and the pixels must outlive it.
      cairo_surface_t* src = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(l.data->data()),
          l.data->transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, l.data->width(),
          l.data->height(), l.data->stride());
      cairo_save(cr);
      cairo_matrix_t cm = {l.m.a * sx, 0, 0, l.m.d * sy, l.m.tx * sx, l.m.ty * sy};
      cairo_set_matrix(cr, &cm);
      cairo_set_source_surface(cr, src, 0, 0);
      // Filter and extend belong to the current source pattern, so they have to follow the call
      // that sets the source. Padding repeats the border pixels, so the edges don't blend with
      // transparency.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_rectangle(cr, 0, 0, l.data->width(), l.data->height());
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_surface_destroy(src);
    }
    cairo_destroy(cr);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  // `dst` draws into `frame`, so it is released while that vector is still alive.
  cairo_surface_destroy(dst);
  return median(times);
}

void BM_Frame(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  Scene scene = state.range(2) == 0 ? sceneCard() : sceneStrip();
  HeadlessHost host(w, h);
  build(host, scene);
  std::vector<double> frames;
  bool flip = false;
  for (auto _ : state) {
    // A real change every frame: the top layer moves by a unit and back.
    auto* top = host.stage().getChildAt(host.stage().numChildren() - 1);
    // The move comes before the clock starts, so only the drawing is timed; the steps of -1 and +1
    // cancel out, so the layer never drifts.
    top->setX(top->x() + (flip ? 1 : -1));
    flip = !flip;
    auto t0 = Clock::now();
    host.renderFrame();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  double f = median(frames);
  double irr = irreducible(scene, w, h, 30);
  // Unchanged frames: the whole step of the host when nothing moved.
  host.setDrawEveryFrame(true);
  // One untimed step first, so the switch just made doesn't fall into the idle samples.
  host.step();
  std::vector<double> idle;
  for (int i = 0; i < 2000; ++i) {
    auto t0 = Clock::now();
    host.step();
    idle.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["frame_ms"] = f;
  state.counters["irreducible_ms"] = irr;
  // A frame of 6 ms over a floor of 4 ms reports 1.5.
  state.counters["ratio"] = f / irr;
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
