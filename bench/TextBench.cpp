// A message dialog shown and its first frame drawn, for messages of every length a record or the
// network can hand the program: one unbroken word of up to a million characters, a topic of
// 1,000 characters, a megabyte of words. The floor is the same dialog with an ordinary message of
// three lines, shown and drawn the same way; a frame's budget is the other yardstick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/AlertDialog.h"

using namespace platform;
using namespace benchstats;

namespace {

constexpr int kWidth = 450, kHeight = 974;

std::string message(int kind) {
  switch (kind) {
    case 1: return std::string(1000000, 'W');
    case 2: return std::string(120000, 'W');
    case 3: {
      std::string topic;
      while (topic.size() < 1000) topic += "Where does my path lead? ";
      return topic.substr(0, 1000);
    }
    case 4: {
      std::string text;
      while (text.size() < (1 << 20)) text += "words of an ordinary length, ";
      return text;
    }
    default:
      return "The server could not be reached. Check the connection and try again in a moment; "
             "your reading is kept.";
  }
}

const char* label(int kind) {
  static const char* labels[] = {"three lines (floor)", "one word of 1,000,000 characters",
                                 "one word of 120,000 characters", "topic of 1,000 characters",
                                 "1 MiB of words"};
  return labels[kind];
}

// Shows the dialog on a fresh stage and draws the frame the user sees; milliseconds.
double shownAndDrawn(const std::string& text, std::vector<uint32_t>& frame) {
  HeadlessHost host(kWidth, kHeight);
  auto t0 = Clock::now();
  auto dialog = AlertDialog::create("Message", text, {{"OK"}}, nullptr);
  dialog->show(host.stage());
  host.stage().renderTo(frame.data(), kWidth, kHeight, true);
  double ms = msSince(t0);
  dialog->dismiss();
  return ms;
}

void BM_MessageShown(benchmark::State& state) {
  const int kind = int(state.range(0));
  const std::string text = message(kind), ordinary = message(0);
  std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
  std::vector<double> shown, floor;
  for (auto _ : state) {
    shown.push_back(shownAndDrawn(text, frame));
    state.PauseTiming();
    floor.push_back(shownAndDrawn(ordinary, frame));
    state.ResumeTiming();
  }
  state.counters["shown_ms"] = median(shown);
  state.counters["floor_ms"] = median(floor);
  state.counters["ratio"] = median(shown) / median(floor);
  state.counters["frames_of_budget"] = median(shown) / kFrameBudgetMs;
  state.SetLabel(label(kind));
}

}  // namespace

BENCHMARK(BM_MessageShown)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(0.5);

BENCHMARK_MAIN();
