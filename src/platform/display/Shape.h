/*
 * A leaf of the display tree whose bounds, hit area and picture all come from one Graphics.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  Shape() {
    // The callback captures this, so edits made through graphics() invalidate the shape without
    // the caller doing so.
    _graphics.setOnChange([this] { invalidate(); });
  }
  Graphics& graphics() { return _graphics; }
  const Graphics& graphics() const { return _graphics; }
  Rectangle contentBounds() const override { return _graphics.bounds(); }
  bool hitTestContent(Point p) const override { return _graphics.hitTest(p.x, p.y); }
  void renderContent(Canvas& canvas, double alpha) const override;
  bool prepareConcurrentDraw() const override { return true; }

 private:
  Graphics _graphics;
};

}  // namespace platform
