// The browse screen with the generated catalogue: frame cost while its strip is dragged and
// flung and while an open card turns, against the irreducible work of the same frames (one raw
// bilinear stretch of each picture the frame draws, clipped to the rows it redrew, measured in
// the same run); and the one-time costs of opening a card and of making the 44 thumbnails.
// Needs the artwork of the build folder (the "assets" target).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include "BenchApp.h"
#include "BenchStats.h"
#include "FrameFloor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Cards/Card.h"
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
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/anim/Tween.h"
#include "platform/display/RecordingCanvas.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/io/ImageDecoder.h"
#include "platform/native/DeviceProfile.h"

void registerEmbeddedResources();

using namespace platform;
using namespace benchstats;

namespace {

// The application booted to its main menu with the browse screen made, on a headless host of
// the given frame size.
struct App : BenchApp<HeadlessHost> {
  App(int w, int h) : BenchApp(nullptr, w, h) {
    if (!ok) return;
    app::ScreenBrowseCards::instance().addToContainer(root, false);
    // The screen covers the menu while open and has the toolbar, as in a run.
    app::oEngine::connectScreens();
    host->step();
    ok = larkmoss::tools::AssetLoader::getInstance().getBitmap("Card-44") != nullptr;
  }
};

// Runs `frames` frames of a scripted gesture; `input(i)` feeds frame i. Frames in which
// nothing changed are skipped as the window host skips them. Reports the drawn frames' cost
// (the host's step and the drawing) against the stretch of the same pictures clipped to the
// rows the frame redrew.
void measure(benchmark::State& state, App& a, int w, int h, int cycle,
             const std::function<void(int)>& input) {
  std::vector<double> frames, floors;
  std::vector<uint32_t> frame(size_t(w) * h);
  a.host->stage().renderTo(frame.data(), w, h, true);
  int i = 0;
  for (auto _ : state) {
    input(i % cycle);
    ++i;
    auto t0 = Clock::now();
    a.host->step();
    if (!a.host->stage().needsRedraw()) continue;
    const Rectangle redrawn = a.host->stage().renderTo(frame.data(), w, h);
    frames.push_back(msSince(t0));
    // The floor of this very frame, outside the timed part.
    state.PauseTiming();
    floors.push_back(
        framefloor::floorMs(framefloor::drawnPictures(a.host->stage(), w, h), w, h, redrawn, 3));
    state.ResumeTiming();
  }
  state.counters["frame_ms"] = median(frames);
  state.counters["frame_p95_ms"] = percentile(frames, 0.95);
  state.counters["irreducible_ms"] = median(floors);
  // Frame by frame against its own floor, the median: a frame preempted on a busy machine
  // weighs no more than any other.
  std::vector<double> ratios;
  for (size_t f = 0; f < frames.size() && f < floors.size(); ++f)
    if (floors[f] > 0) ratios.push_back(frames[f] / floors[f]);
  state.counters["ratio"] = median(ratios);
  state.counters["ratio_of_sums"] = sum(floors) > 0 ? sum(frames) / sum(floors) : 0;
  state.counters["drawn_frames"] = double(frames.size());
}

// The strip dragged left and flung, then dragged back right and flung, over and over.
void BM_BrowseDragFling(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  App a(w, h);
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  app::ScreenBrowseCards::instance().showScreen();
  a.host->advanceFrames(5);
  const int drag = 25, fling = 60, half = drag + 2 + fling;
  HeadlessHost& host = *a.host;
  measure(state, a, w, h, 2 * half, [&](int f) {
    const bool left = f < half;
    const int g = f % half;
    const double from = left ? 520 : 120, step = left ? -12 : 12;
    if (g == 0) host.pointerDown(from, 530);
    if (g >= 1 && g <= drag) host.pointerMove(from + step * g, 530);
    if (g == drag + 1) host.pointerUp(from + step * drag, 530);
  });
  state.SetLabel("browse strip: drag + fling");
}

// An open card turned to its text and back, over and over.
void BM_BrowseCardFlip(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  App a(w, h);
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  auto& screen = app::ScreenBrowseCards::instance();
  screen.showScreen();
  a.host->advanceFrames(5);
  a.host->tap(320, 530);  // card 1, in the middle
  a.host->advance(1.5);
  if (!screen.card()) return state.SkipWithError("no card opened");
  const int turn = 40;  // a 0.6 s flip is 36 frames
  measure(state, a, w, h, turn, [&](int f) {
    if (f == 0 && screen.card()) screen.card()->flipCard(nullptr, "left");
  });
  state.SetLabel("open card: flip to text and back");
}

// What opening a card costs at once: its picture side and its text panel, laid out and drawn.
void BM_BuildCard(benchmark::State& state) {
  App a(450, 974);
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  auto background =
      Bitmap::create(larkmoss::tools::AssetLoader::getInstance().getBitmap("Background"), true);
  auto& deck = app::CardsFactory::instance();
  std::vector<double> times;
  int n = 0;
  for (auto _ : state) {
    const int number = n++ % 44 + 1;
    const std::string model = "CardText" + deck.loadCardData(number)._template;
    auto t0 = Clock::now();
    auto card = app::Card::create(background, number, false, true, model, "", true);
    times.push_back(msSince(t0));
    benchmark::DoNotOptimize(card.get());
    state.PauseTiming();
    card->cleanup();
    card.reset();
    state.ResumeTiming();
  }
  state.counters["card_ms"] = median(times);
  state.counters["card_max_ms"] = percentile(times, 1.0);
  state.counters["frames_of_budget"] = median(times) / kFrameBudgetMs;
}

// The 44 thumbnails made and their pixels at hand (no stored copies: the bench has no data
// folder), against one thread decoding the same 44 faces in full and scaling each down with
// one raw bilinear stretch.
void BM_GenerateThumbnails(benchmark::State& state) {
  App a(450, 974);
  if (!a.ok) return state.SkipWithError("the catalogue of the build folder did not load");
  auto& factory = app::ThumbnailsFactory::instance();
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    factory.generateThumbnails();
    // Made when first drawn: their pixels asked for, as a frame showing them does.
    for (int c = 0; c <= 44; ++c)
      if (auto t = factory.getThumbnail(c); t && t->bitmap())
        benchmark::DoNotOptimize(t->bitmap()->bitmapData()->data());
    times.push_back(msSince(t0));
  }
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  std::vector<double> floors;
  std::vector<uint32_t> thumb(213 * 320);
  for (int r = 0; r < 5; ++r) {
    auto t0 = Clock::now();
    for (int c = 1; c <= 44; ++c) {
      auto face = assets.getBitmap("Card-" + std::to_string(c));
      if (!face || !face->source()) continue;
      // Decoded in full from the same bytes, as the thumbnail is made from them.
      auto pic = platform::ImageDecoder::decodeJpeg(face->source()->compressed());
      if (!pic) continue;
      cairo_surface_t* dst = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(thumb.data()), CAIRO_FORMAT_RGB24, 213, 320, 213 * 4);
      cairo_surface_t* src = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(pic->data()), CAIRO_FORMAT_RGB24, pic->width(),
          pic->height(), pic->stride());
      cairo_t* cr = cairo_create(dst);
      cairo_scale(cr, 213.0 / pic->width(), 320.0 / pic->height());
      cairo_set_source_surface(cr, src, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(src);
      cairo_surface_destroy(dst);
    }
    floors.push_back(msSince(t0));
  }
  state.counters["thumbnails_ms"] = median(times);
  state.counters["decode_and_downscale_ms"] = median(floors);
  state.counters["ratio"] = median(times) / median(floors);
}

}  // namespace

BENCHMARK(BM_BrowseDragFling)
    ->Args({450, 974})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);
BENCHMARK(BM_BrowseCardFlip)
    ->Args({450, 974})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);
BENCHMARK(BM_BuildCard)->Unit(benchmark::kMillisecond)->Iterations(88);
BENCHMARK(BM_GenerateThumbnails)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  registerEmbeddedResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
