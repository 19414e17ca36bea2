#pragma once

#include <memory>

#include "platform/display/BandWorkers.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"

namespace platform {

class KeyboardFocus;
class SimpleButton;

// The root of the tree. Its space is the design space (640 x 960 units by default), stretched
// to stageWidth x stageHeight pixels independently in x and y, anchored at the top left.
class Stage : public DisplayObjectContainer {
 public:
  enum class Cursor { Auto, Hand };

  Stage(int designWidth = 640, int designHeight = 960);
  ~Stage() override;

  int designWidth() const { return _designWidth; }
  int designHeight() const { return _designHeight; }
  int stageWidth() const { return _stageWidth; }
  int stageHeight() const { return _stageHeight; }
  // Pixel size of the screen the stage stands for (what the application reads).
  void setStageSize(int widthPixels, int heightPixels);
  // Design space to a frame of width x height pixels.
  Matrix stretch(int width, int height) const;
  // How much taller than wide a design unit shows on the screen: the y:x ratio of the stretch
  // to stageWidth x stageHeight (1 before the stage has a size).
  double stretchAspect() const;
  StageQuality quality() const { return _quality; }
  void setQuality(StageQuality q) {
    _quality = q;
    invalidate();
  }
  uint32_t color() const { return _color; }
  void setColor(uint32_t rgb) {
    _color = rgb;
    invalidate();
  }

  // Pointer input in design units. `repeat`: the press follows the last release closely in
  // time and place, the next click of the same tap (a double-click). Landing on another
  // object than the tap began on, it means what was under the pointer changed in between (a
  // screen or an overlay came): that press, its moves, its release and its click are ignored.
  void pointerDown(double x, double y, bool repeat = false);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // A wheel or touchpad scroll at the pointer's last position, deltas in design units.
  // The largest wheel movement delivered, in pixels either way.
  static constexpr double MAX_WHEEL_DELTA = 10000;
  void pointerWheel(double deltaX, double deltaY);
  bool pointerIsDown() const { return _pressed; }
  double mouseX() const { return _mouseX; }
  double mouseY() const { return _mouseY; }
  // The cursor shown: the forced one when set, else what is under the pointer asks for.
  Cursor cursor() const { return _forcedCursor == Cursor::Hand ? Cursor::Hand : _cursor; }
  // Forces the cursor (a drag in progress shows the hand anywhere); Auto gives it back to
  // what is under the pointer.
  void setMouseCursor(Cursor c) { _forcedCursor = c; }
  Cursor mouseCursor() const { return _forcedCursor; }
  // The keyboard's way around what can be pressed on this stage (made on first use).
  KeyboardFocus& keyboardFocus();
  // The interactive object that would receive a press at this design point (the stage itself
  // when nothing else is there).
  DisplayObject* hitTarget(double x, double y);

  // Redraw bookkeeping: something on stage changed since the last markRendered().
  bool needsRedraw() const;
  void markDirty() { _dirty = true; }
  void markRendered();
  // Draws the stage into a frame of width x height pixels (premultiplied ARGB32, rows of
  // width*4 bytes); the design space is stretched to the frame, whatever the stage size.
  // When the same frame is drawn again, only the area that changed since is redrawn (whatever
  // moved, appeared, disappeared or changed its pixels or text, before and after); `full`
  // redraws everything. Returns the device rectangle redrawn, empty when nothing changed.
  // `stride`: pixels from one row to the next when the frame is part of a wider one.
  Rectangle renderTo(uint32_t* pixels, int width, int height, bool full = false, int stride = 0);
  // Draws everything into any frame, leaving the bookkeeping of renderTo as it is.
  void drawWhole(uint32_t* pixels, int width, int height) const;
  // renderTo draws a tall area in row bands on up to `threads` threads at once when all it
  // draws there allows it (1, the default: on the caller's thread alone).
  void setDrawThreads(int threads);
  int drawThreads() const { return _drawThreads; }
  // How many bands the last renderTo drew (1 on one thread, 0 when nothing changed).
  int lastBands() const { return _lastBands; }
  // Rows each band gets at least.
  static constexpr int BAND_ROWS = 128;

 private:
  // Buttons and the cursor follow what is under the pointer.
  void updateHover(DisplayObject* over);
  void updateCursor(DisplayObject* over);
  void dispatchMouse(DisplayObject* target, const char* type, double x, double y);

  int _designWidth, _designHeight;
  int _stageWidth, _stageHeight;
  StageQuality _quality = StageQuality::High;
  uint32_t _color = 0x000000;
  bool _dirty = true;
  uint64_t _renderedBitmapVersion = 0;
  // What the last frame drew, and into which buffer, for the next frame's comparison.
  std::vector<Renderer::Drawn> _drawn, _drawing;
  const uint32_t* _drawnPixels = nullptr;
  int _drawnWidth = 0, _drawnHeight = 0, _drawnStride = 0;
  uint32_t _drawnColor = 0;
  int _drawThreads = 1, _lastBands = 0;
  std::unique_ptr<BandWorkers> _workers;  // made on the first frame drawn in bands
  std::unique_ptr<KeyboardFocus> _keyboardFocus;
  bool _pressed = false;
  double _mouseX = 0, _mouseY = 0;
  std::weak_ptr<DisplayObject> _pressTarget;
  std::weak_ptr<DisplayObject> _tapTarget;  // what the first press of the tap landed on
  bool _ignoringPress = false;
  std::weak_ptr<SimpleButton> _pressedButton;
  std::weak_ptr<SimpleButton> _overButton;
  Cursor _cursor = Cursor::Auto;
  Cursor _forcedCursor = Cursor::Auto;
};

}  // namespace platform
