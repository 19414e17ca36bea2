/*
 * Keeps a display node's placement, opacity, visibility and clip, and answers geometry, hit-test
 * and event questions by walking the chain of owners above it. Setters funnel into invalidate(),
 * which renews the content stamp and marks the stage dirty; transform setters also mark the cached
 * local matrix stale, and it is rebuilt on the next read. Conversions between spaces go through
 * the root's space unless the target is an ancestor.
 */
#include "platform/display/DisplayObject.h"

#include <atomic>

#include <cmath>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

DisplayObject::~DisplayObject() = default;

// Returns from the calling setter when the value is unchanged, so setting the same value again
// costs no redraw.
#define SET_TRANSFORM_FIELD(field, v) \
  if (field == v) return;             \
  field = v;                          \
  transformChanged()

void DisplayObject::setX(double v) {
  SET_TRANSFORM_FIELD(_x, v);
}
void DisplayObject::setY(double v) {
  SET_TRANSFORM_FIELD(_y, v);
}
void DisplayObject::setScaleX(double v) {
  SET_TRANSFORM_FIELD(_scaleX, v);
}
void DisplayObject::setScaleY(double v) {
  SET_TRANSFORM_FIELD(_scaleY, v);
}
void DisplayObject::setRotation(double degrees) {
  // fmod keeps the sign, so r lies between -360 and 360 and one correction is enough: 270 becomes
  // -90, -200 becomes 160, 540 becomes 180.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  SET_TRANSFORM_FIELD(_rotation, r);
}
#undef SET_TRANSFORM_FIELD

void DisplayObject::setAlpha(double v) {
  if (_alpha == v) return;
  _alpha = v;
  invalidate();
}

void DisplayObject::setVisible(bool v) {
  if (_visible == v) return;
  _visible = v;
  invalidate();
}

void DisplayObject::setClipRect(std::optional<Rectangle> r) {
  // No equality test here: setting the same rectangle again still renews the stamp.
  _clipRect = r;
  invalidate();
}

void DisplayObject::transformChanged() {
  _matrixDirty = true;
  invalidate();
}

uint64_t DisplayObject::nextStamp() {
  // A counter of the process: stamps never repeat, whichever runtime made the object.
  static std::atomic<uint64_t> counter{1};
  // Relaxed order is enough: the addition is atomic, and callers need distinct numbers, not
  // ordering with other memory.
  return counter.fetch_add(1, std::memory_order_relaxed);
}

void DisplayObject::invalidate() const {
  // The stamp changes off stage too, so an object altered while detached differs when it is next
  // compared.
  _stamp = nextStamp();
  if (_stage) _stage->markDirty();
}

void DisplayObject::setStage(Stage* stage) {
  if (_stage == stage) return;
  bool leaving = _stage && !stage;
  bool arriving = !_stage && stage;
  // Sent before _stage is cleared, so listeners can still reach the stage being left; the arrival
  // event is sent after _stage is set for the same reason. A direct move from one stage to another
  // sends neither.
  if (leaving) {
    Event e(Event::REMOVED_FROM_STAGE);
    dispatchEvent(e);
  }
  _stage = stage;
  if (arriving) {
    Event e(Event::ADDED_TO_STAGE);
    dispatchEvent(e);
  }
}

DisplayObject* DisplayObject::owner() const {
  // A parent takes precedence over a host; null marks the root of the walk.
  return _parent ? static_cast<DisplayObject*>(_parent) : _host;
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->owner()) o = o->owner();
  return o;
}

const Matrix& DisplayObject::localMatrix() const {
  if (_matrixDirty) {
    _matrix = Matrix::compose(_x, _y, _scaleX, _scaleY, _rotation);
    _matrixDirty = false;
  }
  return _matrix;
}

Matrix DisplayObject::concatenatedMatrix() const {
  return transformTo(nullptr);
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
  Matrix m;
  const DisplayObject* o = this;
  // The root's own transform counts (a stage has none).
  while (o && o != space) {
    // Own transform first, then each owner's outwards. Stopping before `space` leaves its own
    // matrix out, so passing this object itself gives the identity.
    m = m.concat(o->localMatrix());
    o = o->owner();
  }
  if (!space || o == space) return m;
  // `space` is not an ancestor: go through the root's space.
  return m.concat(space->concatenatedMatrix().inverted());
}

double DisplayObject::shownAspect() const {
  if (!_stage) return 1;
  const Matrix m = concatenatedMatrix().concat(Matrix::scaling(1, _stage->stretchAspect()));
  // Lengths of the own x and y units on screen, so rotation doesn't matter. Unrotated scales 2 and
  // 3 with a stretch of 1.2 give 3.6 / 2 = 1.8; a zero or non-finite length falls back to 1.
  const double x = std::hypot(m.a, m.b), y = std::hypot(m.c, m.d);
  return x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y) ? y / x : 1;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  Rectangle local = localBounds();
  if (targetSpace == this) return local;
  Matrix toRoot = concatenatedMatrix();
  if (!targetSpace) return toRoot.apply(local);
  return toRoot.concat(targetSpace->concatenatedMatrix().inverted()).apply(local);
}

double DisplayObject::width() const {
  return localMatrix().apply(localBounds()).width;
}
double DisplayObject::height() const {
  return localMatrix().apply(localBounds()).height;
}

namespace {
// Sets the parent-space extent along one axis (0: width, 1: height) by changing the local
// scale that contributes most to it; exact for any rotation.
void setExtent(DisplayObject& o, int axis, double target) {
  // The extent is fx * width * |scaleX| + fy * height * |scaleY|. The term with the larger
  // unscaled share is solved for, which keeps the divisor away from zero. For a 50 x 20 box turned
  // 90 degrees, width 100 sets scaleY to 100 / 20 = 5.
  Rectangle b = o.localBounds();
  if (b.isEmpty() || target < 0) return;
  double r = o.rotation() * M_PI / 180.0;
  double cs = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
  // Contributions of the local x and y extents to the requested parent-space extent.
  double fx = axis == 0 ? cs : sn, fy = axis == 0 ? sn : cs;
  double ex = fx * b.width * std::abs(o.scaleX()), ey = fy * b.height * std::abs(o.scaleY());
  if (fx * b.width >= fy * b.height) {
    double s = (target - ey) / (fx * b.width);
    // A target smaller than the other axis's share gives a negative scale, held at 0. The old sign
    // is kept so a mirrored object stays mirrored.
    o.setScaleX(std::copysign(std::max(0.0, s), o.scaleX() < 0 ? -1.0 : 1.0));
  } else {
    double s = (target - ex) / (fy * b.height);
    o.setScaleY(std::copysign(std::max(0.0, s), o.scaleY() < 0 ? -1.0 : 1.0));
  }
}
}  // namespace

void DisplayObject::setWidth(double w) {
  setExtent(*this, 0, w);
}
void DisplayObject::setHeight(double h) {
  setExtent(*this, 1, h);
}

Point DisplayObject::localToGlobal(Point p) const {
  return concatenatedMatrix().apply(p);
}
Point DisplayObject::globalToLocal(Point p) const {
  return concatenatedMatrix().inverted().apply(p);
}

namespace {
bool shapeHit(const DisplayObject& o, Point global) {
  if (!o.visible()) return false;
  Point local = o.globalToLocal(global);
  // The clip is tested before content and children, so a point outside it rejects the whole
  // subtree.
  if (o.clipRect() && !o.clipRect()->contains(local.x, local.y)) return false;
  if (o.hitTestContent(local)) return true;
  if (o.isContainer()) {
    for (auto& c : static_cast<const DisplayObjectContainer&>(o).children())
      if (shapeHit(*c, global)) return true;
  }
  return false;
}
}  // namespace

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  // The bounds test ignores this object's visibility and clip; the shape test honours both, from
  // this object downwards but not for its ancestors.
  if (!shapeFlag) return getBounds(nullptr).contains(x, y);
  return shapeHit(*this, {x, y});
}

bool DisplayObject::isVisibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->owner())
    if (!o->visible()) return false;
  return true;
}

bool DisplayObject::dispatchEvent(Event& event) {
  // Keep every node of the path alive: a listener may remove or release any of them.
  std::vector<std::shared_ptr<DisplayObject>> keep;
  // The path is fixed before any listener runs, so reparenting during dispatch doesn't change who
  // receives the event.
  std::vector<DisplayObject*> path;  // ancestors, nearest first
  for (DisplayObject* o = owner(); o; o = o->owner()) {
    path.push_back(o);
    if (auto sp = o->weak_from_this().lock()) keep.push_back(std::move(sp));
  }
  if (auto self = weak_from_this().lock()) keep.push_back(std::move(self));
  setTarget(event, this);

  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    (*it)->invokeListeners(event, Event::Phase::Capturing);
    // Stopping during capture skips the target as well; stopping at the target skips bubbling. The
    // result is false once a listener has prevented the default.
    if (event.propagationStopped()) return !event.isDefaultPrevented();
  }
  invokeListeners(event, Event::Phase::AtTarget);
  if (event.bubbles()) {
    for (DisplayObject* o : path) {
      if (event.propagationStopped()) break;
      o->invokeListeners(event, Event::Phase::Bubbling);
    }
  }
  return !event.isDefaultPrevented();
}

double DisplayObject::tweenValue(Property p) const {
  switch (p) {
    case Property::X:
      return _x;
    case Property::Y:
      return _y;
    case Property::ScaleX:
      return _scaleX;
    case Property::ScaleY:
      return _scaleY;
    case Property::Rotation:
      return _rotation;
    case Property::Alpha:
      // Alpha leaves the switch for the final return, which also gives the function a result on
      // every path.
      break;
  }
  return _alpha;
}

// Goes through the setters so each step invalidates like a direct change. Rotation is normalised
// on the way: writing 270 reads back as -90.
void DisplayObject::setTweenValue(Property p, double v) {
  switch (p) {
    case Property::X:
      return setX(v);
    case Property::Y:
      return setY(v);
    case Property::ScaleX:
      return setScaleX(v);
    case Property::ScaleY:
      return setScaleY(v);
    case Property::Rotation:
      return setRotation(v);
    case Property::Alpha:
      return setAlpha(v);
  }
}

}  // namespace platform
