#pragma once

#include <vector>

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

  // What one object drew in a frame, to tell what changed in the next.
  struct Drawn {
    const DisplayObject* object;
    Matrix matrix;
    double alpha;
    uint64_t stamp;
    Rectangle device;  // where its content lands, clipped; device pixels
    bool operator==(const Drawn&) const = default;
  };
  // Every object `render` would draw content of, in drawing order.
  static void collect(const DisplayObject& root, const Matrix& base, const Rectangle& device,
                      std::vector<Drawn>& out);
  // Whether `render` of `root` into `device` may run on several threads at once, each canvas
  // limited to its own rows: every object whose content it would draw there is made ready
  // and says so (DisplayObject::prepareConcurrentDraw). Runs on the drawing thread, after
  // `collect` has brought every transform up to date.
  static bool prepareConcurrentDraw(const DisplayObject& root, const Matrix& base,
                                    const Rectangle& device);
};

}  // namespace platform
