#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  Shape() {
    graphics_.setOnChange([this] { invalidate(); });
  }
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  Rectangle contentBounds() const override { return graphics_.bounds(); }
  bool hitTestContent(Point p) const override { return graphics_.hitTest(p.x, p.y); }
  void renderContent(Canvas& canvas, double alpha) const override;

 private:
  Graphics graphics_;
};

}  // namespace platform
