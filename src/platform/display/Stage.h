#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class SimpleButton;

// The root of the tree. Its space is the design space (640 x 960 units by default), stretched
// to stageWidth x stageHeight pixels independently in x and y, anchored at the top left.
class Stage : public DisplayObjectContainer {
 public:
  enum class Cursor { Auto, Hand };

  Stage(int designWidth = 640, int designHeight = 960);
  ~Stage() override;

  int designWidth() const { return designWidth_; }
  int designHeight() const { return designHeight_; }
  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  // Pixel size of the screen the stage stands for (what the application reads).
  void setStageSize(int widthPixels, int heightPixels);
  // Design space to a frame of width x height pixels.
  Matrix stretch(int width, int height) const;
  StageQuality quality() const { return quality_; }
  void setQuality(StageQuality q) {
    quality_ = q;
    invalidate();
  }
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb) {
    color_ = rgb;
    invalidate();
  }

  // Pointer input in design units.
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  bool pointerIsDown() const { return pressed_; }
  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }
  // The cursor shown: the forced one when set, else what is under the pointer asks for.
  Cursor cursor() const { return forcedCursor_ == Cursor::Hand ? Cursor::Hand : cursor_; }
  // Forces the cursor (a drag in progress shows the hand anywhere); Auto gives it back to
  // what is under the pointer.
  void setMouseCursor(Cursor c) { forcedCursor_ = c; }
  Cursor mouseCursor() const { return forcedCursor_; }
  // The interactive object that would receive a press at this design point (the stage itself
  // when nothing else is there).
  DisplayObject* hitTarget(double x, double y);

  // Redraw bookkeeping: something on stage changed since the last markRendered().
  bool needsRedraw() const;
  void markDirty() { dirty_ = true; }
  void markRendered();
  // Draws the whole stage into a frame of width x height pixels (premultiplied ARGB32, rows of
  // width*4 bytes); the design space is stretched to the frame, whatever the stage size.
  void renderTo(uint32_t* pixels, int width, int height);

 private:
  // Buttons and the cursor follow what is under the pointer.
  void updateHover(DisplayObject* over);
  void updateCursor(DisplayObject* over);
  void dispatchMouse(DisplayObject* target, const char* type, double x, double y);

  int designWidth_, designHeight_;
  int stageWidth_, stageHeight_;
  StageQuality quality_ = StageQuality::High;
  uint32_t color_ = 0x000000;
  bool dirty_ = true;
  uint64_t renderedBitmapVersion_ = 0;
  bool pressed_ = false;
  double mouseX_ = 0, mouseY_ = 0;
  std::weak_ptr<DisplayObject> pressTarget_;
  std::weak_ptr<SimpleButton> pressedButton_;
  std::weak_ptr<SimpleButton> overButton_;
  Cursor cursor_ = Cursor::Auto;
  Cursor forcedCursor_ = Cursor::Auto;
};

}  // namespace platform
