#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/display/PictureBudget.h"
#include "platform/display/Stage.h"
#include "platform/host/Runtime.h"

namespace platform {

// What both hosts share: the runtime, the stage, the frame step at 60 frames a second, input in
// design units and the frame buffer.
class Host {
 public:
  static constexpr double FRAME_SECONDS = 1.0 / 60.0;
  // Frames without drawing after which the screen counts as settled.
  static constexpr uint64_t SETTLED_FRAMES = 30;
  // A press this soon after a release and this near it (design units) is the tap's next click.
  static constexpr double DOUBLE_CLICK_SECONDS = 0.2;
  static constexpr double DOUBLE_CLICK_DISTANCE = 24;

  // Owns `runtime` (a fresh one when none is given) until the host is destroyed.
  Host(int screenWidth, int screenHeight, std::unique_ptr<Runtime> runtime = nullptr);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Hands freed memory back to the system; worth it after start-up's short-lived buffers.
  static void releaseFreedMemory();
  // The host of the current runtime, or nullptr.
  static Host* current();

  Runtime& runtime() { return *_runtime; }

  Stage& stage() { return *_stage; }
  const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
  double time() const { return _time; }
  uint64_t frameCount() const { return _frames; }
  uint64_t drawnFrames() const { return _drawn; }

  // One frame: the clock moves on by 1/60 s, loads and requests deliver, tweens and delayed
  // calls advance, frame listeners run, then the frame is drawn when something changed.
  virtual void step();
  // Runs `task` at the start of the step after the next frame is drawn: work that must not hold
  // up what is about to show. A host that draws only when asked (headless) also runs it once
  // SETTLED_FRAMES frames went by without drawing, as a window would have drawn one by then.
  void afterNextFrame(std::function<void()> task);

  // Input in design units.
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // A middle click: the text field there takes the desktop's primary selection at that point.
  void middleClick(double x, double y);
  // A wheel turned by `notchesX`, `notchesY` (fractions from a touchpad) at the pointer;
  // positive Y is away from the user. One notch moves content WHEEL_STEP design units.
  void wheel(double notchesX, double notchesY);
  static constexpr double WHEEL_STEP = 40;
  // A key press from the application object; an unprevented Back key ends the program when
  // the device has one.
  // A focused native text input takes the key first. `modifiers`: KeyboardEvent::SHIFT, CONTROL.
  void keyDown(uint32_t keyCode, uint32_t charCode = 0, uint32_t modifiers = 0);
  void setBackKeyExits(bool v) { _backKeyExits = v; }
  // Text typed on keys into whatever native input has the focus.
  virtual void typeText(const std::string& utf8);
  // The window system's text input: a typed key's text (its key came first) or an input
  // method's commit, which may be the late commit of a composition a field already typed.
  void commitText(const std::string& utf8);
  // What an input method is composing, shown in the focused input until typed ("" ends it);
  // `cursor`: its own caret, in characters (-1: its end).
  void composeText(const std::string& utf8, int cursor = -1);
  // The focused input's caret in frame pixels, where an input method shows its window; empty
  // when no input has the focus.
  Rectangle textInputArea() const;

  // Frame size in pixels (the window's) and the picture of the last drawn frame.
  int frameWidth() const { return _frameWidth; }
  int frameHeight() const { return _frameHeight; }
  // `target`, when given, is where frames are drawn from now on (width x height pixels of
  // 0x__RRGGBB, rows packed; a window's own surface), kept until the next call; otherwise the
  // host draws into a buffer of its own.
  void setFrameSize(int width, int height, uint32_t* target = nullptr);
  // The part of the frame the device's screen is shown in: the stage's proportions, as large
  // as the frame allows, centred. The rest of the frame shows the stage's colour.
  struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Viewport viewport() const;
  // A point of the frame (pixels) in design units.
  void frameToDesign(double px, double py, double& x, double& y) const;
  // The window's drawing area is to take this size: a window host asks the desktop; the
  // headless host draws its frames at that size from now on.
  virtual void resizeWindow(int width, int height) { setFrameSize(width, height); }
  // Draws the frame now: what changed since the last one, or everything when `full`.
  void renderFrame(bool full = false);
  std::span<const uint32_t> frame() const {
    return {_target(), size_t(_frameWidth) * _frameHeight};
  }
  // Writes the current frame (drawn first when out of date) as PNG.
  bool snapshot(const std::string& path);

  bool exitRequested() const;
  // Whether the clock is the wall clock (a window), so a second of splash is a second in which
  // work started behind it runs; the headless host's clock moves only with its frames.
  bool realTime() const { return _realTime; }

  // The desktop window the stage is shown in (outer size, frame included) and the screen it
  // is on. The headless host keeps what it is told.
  struct WindowBounds {
    int x = 0, y = 0, width = 0, height = 0;
  };
  virtual void setWindowBounds(const WindowBounds& b) { _window = b; }
  virtual WindowBounds windowBounds() const { return _window; }
  int screenResolutionX() const { return _screenResolution[0]; }
  int screenResolutionY() const { return _screenResolution[1]; }
  void setScreenResolution(int x, int y) { _screenResolution[0] = x, _screenResolution[1] = y; }

 protected:
  // Whether each step draws the frame when something changed (the window host); the headless
  // host draws only when asked.
  bool _drawEveryFrame = true;
  bool _realTime = false;
  virtual void presentFrame() {}
  // The area drawn since the last call (device pixels), for a present of that part alone.
  Rectangle takeDamage() {
    Rectangle d = _damage;
    _damage = {};
    return d;
  }

 private:
  // First in, last out: the stage and everything on it go while the runtime still stands.
  std::unique_ptr<Runtime> _runtime;
  std::shared_ptr<Stage> _stage;
  // Trimmed at the start of each step, between two frames; no one else may release pixels.
  PictureBudget _pictures;
  double _time = 0;
  // The last release, which a press close behind it continues (a double-click).
  double _releasedAt = -1;
  double _releasedX = 0, _releasedY = 0;
  uint64_t _frames = 0, _drawn = 0;
  // The frame of the last drawing, and how many had been drawn when memory was last returned.
  uint64_t _lastDrawnFrame = 0, _drawnAtRelease = 0;
  // Tasks waiting for the next frame drawn, since which frame, and whether it has been drawn.
  std::vector<std::function<void()>> _afterFrame;
  uint64_t _afterFrameSince = 0;
  bool _afterFrameDrawn = false;
  int _frameWidth, _frameHeight;
  // The frame drawn into: a target handed in, or the host's own, made when first drawn.
  uint32_t* _target() const;
  mutable std::vector<uint32_t> _frame;  // empty while frames go to a target
  mutable uint32_t* _pixels = nullptr;
  bool _drawWhole = false;
  // The colour the margins around the viewport were last filled with.
  uint32_t _marginColor = 0;
  Rectangle _damage;
  bool _backKeyExits = false;
  WindowBounds _window;
  int _screenResolution[2] = {0, 0};
};

}  // namespace platform
