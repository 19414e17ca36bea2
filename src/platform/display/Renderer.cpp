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
    // A pixel beyond the bounds counts: smoothing and antialiasing reach into it.
    Rectangle device = m.apply(o.contentBounds());
    device = {device.x - 1, device.y - 1, device.width + 2, device.height + 2};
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

// Visits what draw() reaches: containers' own content always, leaves near the device.
bool preparedIn(const DisplayObject& o, const Matrix& m, const Rectangle& device) {
  if (!o.isContainer()) {
    Rectangle d = m.apply(o.contentBounds());
    d = {d.x - 1, d.y - 1, d.width + 2, d.height + 2};
    return !d.intersects(device) || o.prepareConcurrentDraw();
  }
  if (!o.prepareConcurrentDraw()) return false;
  for (auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    const DisplayObject& child = *c;
    if (!child.visible() || child.alpha() <= 0) continue;
    const Matrix cm = child.localMatrix().concat(m);
    // A layer's picture starts where its band does: drawn in several bands, what it holds
    // would be sampled apart from a whole redraw. The frame goes on one thread.
    if (child.alpha() < 1 && child.isContainer() && countLeaves(child, 2) > 1 &&
        cm.apply(child.localBounds()).intersects(device))
      return false;
    if (!preparedIn(child, cm, device)) return false;
  }
  return true;
}

void collectIn(const DisplayObject& o, const Matrix& m, double alpha, Rectangle clip,
               std::vector<Renderer::Drawn>& out) {
  if (o.clipRect()) clip = clip.intersection(m.apply(*o.clipRect()));
  Rectangle content = o.contentBounds();
  if (!content.isEmpty()) {
    Rectangle device = m.apply(content).intersection(clip);
    if (!device.isEmpty()) out.push_back({&o, m, alpha, o.contentStamp(), device});
  }
  if (!o.isContainer()) return;
  for (auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    const DisplayObject& child = *c;
    if (!child.visible() || child.alpha() <= 0) continue;
    collectIn(child, child.localMatrix().concat(m), alpha * child.alpha(), clip, out);
  }
}

}  // namespace

void Renderer::collect(const DisplayObject& root, const Matrix& base, const Rectangle& device,
                       std::vector<Drawn>& out) {
  out.clear();
  if (!root.visible() || root.alpha() <= 0) return;
  collectIn(root, root.localMatrix().concat(base), root.alpha(), device, out);
}

bool Renderer::prepareConcurrentDraw(const DisplayObject& root, const Matrix& base,
                                     const Rectangle& device) {
  if (!root.visible() || root.alpha() <= 0) return true;
  const Matrix m = root.localMatrix().concat(base);
  if (root.alpha() < 1 && root.isContainer() && countLeaves(root, 2) > 1) return false;
  return preparedIn(root, m, device);
}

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
