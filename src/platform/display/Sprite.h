/*
 * A container that also has a Graphics of its own, which serves as its content beneath the
 * children.
 */
#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
 public:
  Sprite() {
    // Captures this, so any change to the graphics invalidates the sprite.
    _graphics.setOnChange([this] { invalidate(); });
  }
  static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
  Graphics& graphics() { return _graphics; }
  const Graphics& graphics() const { return _graphics; }
  // Covers the sprite's own graphics only; code that walks the tree visits children separately.
  Rectangle contentBounds() const override { return _graphics.bounds(); }
  bool hitTestContent(Point p) const override { return _graphics.hitTest(p.x, p.y); }
  void renderContent(Canvas& canvas, double alpha) const override;
  bool prepareConcurrentDraw() const override { return true; }

 private:
  Graphics _graphics;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
