#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"

namespace platform {

// What both hosts share: the stage, the frame step at 60 frames a second, input in design
// units and the frame buffer.
class Host {
 public:
  static constexpr double FRAME_SECONDS = 1.0 / 60.0;

  Host(int screenWidth, int screenHeight);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host running now (the last one made), or nullptr.
  static Host* current();

  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  double time() const { return time_; }
  uint64_t frameCount() const { return frames_; }
  uint64_t drawnFrames() const { return drawn_; }

  // One frame: the clock moves on by 1/60 s, loads and requests deliver, tweens and delayed
  // calls advance, frame listeners run, then the frame is drawn when something changed.
  virtual void step();

  // Input in design units.
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // A key press from the application object; an unprevented Back key ends the program when
  // the device has one.
  // A focused native text input takes the key first. `modifiers`: KeyboardEvent::SHIFT, CONTROL.
  void keyDown(uint32_t keyCode, uint32_t charCode = 0, uint32_t modifiers = 0);
  void setBackKeyExits(bool v) { backKeyExits_ = v; }
  // Text typed into whatever native input has the focus.
  virtual void typeText(const std::string& utf8);

  // Frame size in pixels and the picture of the last drawn frame.
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  void setFrameSize(int width, int height);
  // Draws the frame now, whatever changed.
  void renderFrame();
  const std::vector<uint32_t>& frame() const { return frame_; }
  // Writes the current frame (drawn first when out of date) as PNG.
  bool snapshot(const std::string& path);

  bool exitRequested() const;

  // The desktop window the stage is shown in (outer size, frame included) and the screen it
  // is on. The headless host keeps what it is told.
  struct WindowBounds {
    int x = 0, y = 0, width = 0, height = 0;
  };
  virtual void setWindowBounds(const WindowBounds& b) { window_ = b; }
  virtual WindowBounds windowBounds() const { return window_; }
  int screenResolutionX() const { return screenResolution_[0]; }
  int screenResolutionY() const { return screenResolution_[1]; }
  void setScreenResolution(int x, int y) { screenResolution_[0] = x, screenResolution_[1] = y; }

 protected:
  // Whether each step draws the frame when something changed (the window host); the headless
  // host draws only when asked.
  bool drawEveryFrame_ = true;
  virtual void presentFrame() {}

 private:
  std::shared_ptr<Stage> stage_;
  double time_ = 0;
  uint64_t frames_ = 0, drawn_ = 0;
  int frameWidth_, frameHeight_;
  std::vector<uint32_t> frame_;
  bool backKeyExits_ = false;
  WindowBounds window_;
  int screenResolution_[2] = {0, 0};
};

}  // namespace platform
