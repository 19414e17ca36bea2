#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
 public:
  Sprite() {
    graphics_.setOnChange([this] { invalidate(); });
  }
  static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  Rectangle contentBounds() const override { return graphics_.bounds(); }
  bool hitTestContent(Point p) const override { return graphics_.hitTest(p.x, p.y); }
  void renderContent(Canvas& canvas, double alpha) const override;

 private:
  Graphics graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
