#pragma once

#include "platform/host/Host.h"

namespace platform {

// No window: a virtual clock the caller advances, synthetic input, PNG snapshots. Frames are
// drawn only when a snapshot asks for one, so a whole session plays in milliseconds.
class HeadlessHost : public Host {
 public:
  HeadlessHost(int screenWidth = 640, int screenHeight = 960,
               std::unique_ptr<Runtime> runtime = nullptr)
      : Host(screenWidth, screenHeight, std::move(runtime)) {
    _drawEveryFrame = false;
  }

  // Before each frame the host waits for the file workers to finish what they have, so a load
  // always completes at the same frame whatever the machine's speed.
  void step() override;
  // Runs whole frames for at least `seconds` of virtual time.
  void advance(double seconds);
  void advanceFrames(int frames);
  // Press and release one frame apart, then one more frame.
  void tap(double x, double y);
  // Press at the start, a move every frame along the line, release at the end.
  void drag(double x1, double y1, double x2, double y2, double seconds);
  // Draw every changed frame (for measuring the frame path).
  void setDrawEveryFrame(bool v) { _drawEveryFrame = v; }
};

}  // namespace platform
