#include "platform/display/Renderer.h"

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
        canvas.beginLayer(child.alpha());
        draw(child, canvas, cm, alpha);
        canvas.endLayer();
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
    canvas.beginLayer(root.alpha());
    draw(root, canvas, m, alpha);
    canvas.endLayer();
  } else {
    draw(root, canvas, m, alpha * root.alpha());
  }
}

}  // namespace platform
