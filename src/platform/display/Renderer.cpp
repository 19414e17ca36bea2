#include "platform/display/Renderer.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

namespace {

// Counts drawn leaves up to `limit`, to know whether a translucent container needs a layer.
int countLeaves(const DisplayObject& o, int limit) {
  if (!o.visible()) return 0;
  if (!o.isContainer()) return 1;
  int n = o.contentBounds().isEmpty() ? 0 : 1;
  for (auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    if (n >= limit) break;
    n += countLeaves(*c, limit - n);
  }
  return n;
}

void draw(const DisplayObject& o, Canvas& canvas, const Matrix& m, double alpha);

// A translucent container drawn apart and composited at once. The layer covers only the
// container's device bounds (whole pixels, one more on each side for smoothed edges): a layer
// of the whole frame costs a full-frame composite for each such container.
void drawInLayer(const DisplayObject& o, Canvas& canvas, const Matrix& m, double alpha) {
  Rectangle device = m.apply(o.localBounds()).intersection(canvas.deviceBounds());
  if (device.isEmpty()) return;
  const double left = std::floor(device.x) - 1, top = std::floor(device.y) - 1;
  const Rectangle area{left, top, std::ceil(device.x + device.width) + 1 - left,
                       std::ceil(device.y + device.height) + 1 - top};
  canvas.setTransform(Matrix());
  canvas.pushClip(area);
  canvas.beginLayer(o.alpha());
  draw(o, canvas, m, alpha);
  canvas.endLayer();
  canvas.setTransform(Matrix());
  canvas.popClip();
}

void draw(const DisplayObject& o, Canvas& canvas, const Matrix& m, double alpha) {
  bool clip = o.clipRect().has_value();
  if (clip) {
    canvas.setTransform(m);
    canvas.pushClip(*o.clipRect());
  }
  if (!o.isContainer()) {
    Rectangle device = m.apply(o.contentBounds());
    if (device.intersects(canvas.deviceBounds())) {
      canvas.setTransform(m);
      o.renderContent(canvas, alpha);
    }
  } else {
    canvas.setTransform(m);
    o.renderContent(canvas, alpha);
    for (auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
      const DisplayObject& child = *c;
      if (!child.visible() || child.alpha() <= 0) continue;
      Matrix cm = child.localMatrix().concat(m);
      if (child.alpha() < 1 && child.isContainer() && countLeaves(child, 2) > 1) {
        drawInLayer(child, canvas, cm, alpha);
      } else {
        draw(child, canvas, cm, alpha * child.alpha());
      }
    }
  }
  if (clip) canvas.popClip();
}

}  // namespace

void Renderer::render(const DisplayObject& root, Canvas& canvas, const Matrix& base,
                      bool applyRootTransform, double alpha) {
  if (!applyRootTransform) {
    draw(root, canvas, base, alpha);
    return;
  }
  if (!root.visible() || root.alpha() <= 0) return;
  Matrix m = root.localMatrix().concat(base);
  if (root.alpha() < 1 && root.isContainer() && countLeaves(root, 2) > 1) {
    drawInLayer(root, canvas, m, alpha);
  } else {
    draw(root, canvas, m, alpha * root.alpha());
  }
}

}  // namespace platform
