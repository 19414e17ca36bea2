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

// A translucent container of several leaves is drawn apart and composited at once.
bool drawnInLayer(const DisplayObject& o) {
  return o.alpha() < 1 && o.isContainer() && countLeaves(o, 2) > 1;
}

// The walk every drawing of a tree takes: which objects draw their content, in what order,
// through which matrix and opacity, which leaves are culled against the device area, where
// clips and layers begin and end. The frame's drawing and the check that readies it for band
// threads are two steps over this one walk, so what is made ready is what is drawn.
//
// A Step provides device(), content(object, matrix, alpha), pushClip(matrix, rect), popClip(),
// beginLayer(area, opacity), endLayer(); content and beginLayer return false to end the walk.
template <class Step>
bool walkObject(const DisplayObject& o, const Matrix& m, double alpha, Step& step);

// An object under its parent: through a layer of its own, or straight.
template <class Step>
bool walkChild(const DisplayObject& o, const Matrix& m, double alpha, Step& step) {
  if (!drawnInLayer(o)) return walkObject(o, m, alpha * o.alpha(), step);
  // The layer covers only the container's device bounds (whole pixels, one more on each side
  // for smoothed edges): a layer of the whole frame costs a full-frame composite for each.
  const Rectangle device = m.apply(o.localBounds()).intersection(step.device());
  if (device.isEmpty()) return true;
  const double left = std::floor(device.x) - 1, top = std::floor(device.y) - 1;
  const Rectangle area{left, top, std::ceil(device.x + device.width) + 1 - left,
                       std::ceil(device.y + device.height) + 1 - top};
  if (!step.beginLayer(area, o.alpha())) return false;
  const bool go = walkObject(o, m, alpha, step);
  step.endLayer();
  return go;
}

template <class Step>
bool walkObject(const DisplayObject& o, const Matrix& m, double alpha, Step& step) {
  const bool clip = o.clipRect().has_value();
  if (clip) step.pushClip(m, *o.clipRect());
  bool go = true;
  if (!o.isContainer()) {
    // A pixel beyond the bounds counts: smoothing and antialiasing reach into it.
    Rectangle device = m.apply(o.contentBounds());
    device = {device.x - 1, device.y - 1, device.width + 2, device.height + 2};
    if (device.intersects(step.device())) go = step.content(o, m, alpha);
  } else {
    go = step.content(o, m, alpha);
    for (auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
      if (!go) break;
      const DisplayObject& child = *c;
      if (!child.visible() || child.alpha() <= 0) continue;
      go = walkChild(child, child.localMatrix().concat(m), alpha, step);
    }
  }
  if (clip) step.popClip();
  return go;
}

// A root drawn with its own transform and opacity.
template <class Step>
bool walkRoot(const DisplayObject& root, const Matrix& base, double alpha, Step& step) {
  if (!root.visible() || root.alpha() <= 0) return true;
  return walkChild(root, root.localMatrix().concat(base), alpha, step);
}

// Draws through a canvas.
class DrawStep {
 public:
  explicit DrawStep(Canvas& canvas) : _canvas(canvas), _device(canvas.deviceBounds()) {}
  const Rectangle& device() const { return _device; }
  bool content(const DisplayObject& o, const Matrix& m, double alpha) {
    _canvas.setTransform(m);
    o.renderContent(_canvas, alpha);
    return true;
  }
  void pushClip(const Matrix& m, const Rectangle& r) {
    _canvas.setTransform(m);
    _canvas.pushClip(r);
  }
  void popClip() { _canvas.popClip(); }
  bool beginLayer(const Rectangle& area, double opacity) {
    _canvas.setTransform(Matrix());
    _canvas.pushClip(area);
    _canvas.beginLayer(opacity);
    return true;
  }
  void endLayer() {
    _canvas.endLayer();
    _canvas.setTransform(Matrix());
    _canvas.popClip();
  }

 private:
  Canvas& _canvas;
  Rectangle _device;
};

// Makes ready what a drawing of `device` reads, and finds whether it may run in bands.
class PrepareStep {
 public:
  explicit PrepareStep(const Rectangle& device) : _device(device) {}
  const Rectangle& device() const { return _device; }
  bool content(const DisplayObject& o, const Matrix&, double) { return o.prepareConcurrentDraw(); }
  void pushClip(const Matrix&, const Rectangle&) {}
  void popClip() {}
  // A layer's picture starts where its band does: drawn in several bands, what it holds would
  // be sampled apart from a whole redraw. The frame goes on one thread.
  bool beginLayer(const Rectangle&, double) { return false; }
  void endLayer() {}

 private:
  Rectangle _device;
};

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
  PrepareStep step(device);
  return walkRoot(root, base, 1, step);
}

void Renderer::render(const DisplayObject& root, Canvas& canvas, const Matrix& base,
                      bool applyRootTransform, double alpha) {
  DrawStep step(canvas);
  if (applyRootTransform)
    walkRoot(root, base, alpha, step);
  else
    walkObject(root, base, alpha, step);
}

}  // namespace platform
