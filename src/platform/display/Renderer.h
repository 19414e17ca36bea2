#pragma once

#include "platform/display/Canvas.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// Walks a display tree and draws it through a canvas, culling leaves outside the device.
class Renderer {
 public:
  // Draws `root` and its children; `base` maps the root's parent space to device pixels.
  // With applyRootTransform false the root's own position, scale, rotation and alpha are
  // ignored (what BitmapData::draw wants); its visibility still counts for its children only.
  static void render(const DisplayObject& root, Canvas& canvas, const Matrix& base,
                     bool applyRootTransform = true, double alpha = 1);
};

}  // namespace platform
