/*
 * Plays a session frame by frame without real time, waiting for background work before each step
 * so its completions are drained in that frame.
 */
#include "platform/host/HeadlessHost.h"

#include <cmath>

#include "platform/net/CurlLibrary.h"

namespace platform {

void HeadlessHost::step() {
  runtime().io.workers.waitIdle();
  CurlLibrary::shared().finishPreload();
  Host::step();
}

void HeadlessHost::advance(double seconds) {
  // Rounds up to whole frames; the 1e-9 keeps a quotient like 3.0000000001 at 3 instead of 4.
  advanceFrames(int(std::ceil(seconds / FRAME_SECONDS - 1e-9)));
}

void HeadlessHost::advanceFrames(int frames) {
  for (int i = 0; i < frames && !exitRequested(); ++i) step();
}

void HeadlessHost::tap(double x, double y) {
  pointerDown(x, y);
  step();
  pointerUp(x, y);
  step();
}

void HeadlessHost::drag(double x1, double y1, double x2, double y2, double seconds) {
  // At least one move, even for zero seconds. With n = 4, t runs 0.25, 0.5, 0.75, 1.
  int n = std::max(1, int(std::ceil(seconds / FRAME_SECONDS - 1e-9)));
  pointerDown(x1, y1);
  step();
  for (int i = 1; i <= n; ++i) {
    double t = double(i) / n;
    pointerMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    step();
  }
  pointerUp(x2, y2);
  step();
}

}  // namespace platform
