#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/CairoCanvas.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/display/Renderer.h"
#include "platform/display/SimpleButton.h"
#include "platform/events/MouseEvent.h"

namespace platform {

Stage::Stage(int designWidth, int designHeight)
    : _designWidth(designWidth),
      _designHeight(designHeight),
      _stageWidth(designWidth),
      _stageHeight(designHeight) {
  DisplayObjectContainer::setStage(this);
}

KeyboardFocus& Stage::keyboardFocus() {
  if (!_keyboardFocus) _keyboardFocus = std::make_unique<KeyboardFocus>(*this);
  return *_keyboardFocus;
}

Stage::~Stage() {
  _keyboardFocus.reset();
  // The stage is going away. A copy: a child's listener may take another child off (a native
  // field leaving with its wrapper).
  const auto leaving = children();
  for (auto& c : leaving) c->setStage(nullptr);
}

void Stage::setStageSize(int w, int h) {
  if (w == _stageWidth && h == _stageHeight) return;
  _stageWidth = w;
  _stageHeight = h;
  _dirty = true;
  Event e(Event::RESIZE);
  dispatchEvent(e);
}

Matrix Stage::stretch(int width, int height) const {
  return Matrix::scaling(double(width) / _designWidth, double(height) / _designHeight);
}

double Stage::stretchAspect() const {
  if (_stageWidth <= 0 || _stageHeight <= 0 || _designWidth <= 0 || _designHeight <= 0) return 1;
  return (double(_stageHeight) / _designHeight) / (double(_stageWidth) / _designWidth);
}

namespace {

struct Hit {
  bool hit = false;
  DisplayObject* target = nullptr;
};

// `p` is in the parent's space of `o`.
Hit findTarget(DisplayObject& o, Point p) {
  if (!o.visible()) return {};
  Point local = o.localMatrix().inverted().apply(p);
  if (o.clipRect() && !o.clipRect()->contains(local.x, local.y)) return {};
  auto self = [&o]() -> DisplayObject* {
    if (!o.isInteractive()) return nullptr;
    return static_cast<InteractiveObject&>(o).mouseEnabled() ? &o : nullptr;
  };
  if (o.isContainer()) {
    auto& c = static_cast<DisplayObjectContainer&>(o);
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      Hit h = findTarget(**it, local);
      if (!h.hit) continue;
      if (h.target && c.mouseChildren()) return h;
      // A hit child that takes no events of its own belongs to this container.
      return {true, self()};
    }
  }
  if (o.hitTestContent(local)) return {true, self()};
  return {};
}

}  // namespace

DisplayObject* Stage::hitTarget(double x, double y) {
  Point p{x, y};
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Hit h = findTarget(**it, p);
    if (h.target) return h.target;
  }
  return this;
}

void Stage::dispatchMouse(DisplayObject* target, const char* type, double x, double y) {
  MouseEvent e(type, x, y, _pressed);
  Point local = target->globalToLocal({x, y});
  e.localX = local.x;
  e.localY = local.y;
  target->dispatchEvent(e);
}

namespace {
SimpleButton* asButton(DisplayObject* o) {
  return dynamic_cast<SimpleButton*>(o);
}
// Whether the first thing drawn is an opaque picture filling all of `rows` (a screen's
// background): the stage's colour cleared under it would be painted over pixel for pixel.
bool coveredByFirstPicture(const std::vector<Renderer::Drawn>& drawing, const Rectangle& rows) {
  if (drawing.empty()) return false;
  const Renderer::Drawn& first = drawing.front();
  if (!first.object || typeid(*first.object) != typeid(Bitmap) || first.alpha < 1) return false;
  const auto& picture = static_cast<const Bitmap&>(*first.object);
  const auto& data = picture.bitmapData();
  if (!data || data->transparent() || data->slices().any() || picture.keepsShape()) return false;
  // Upright: its edges are the rectangle's, which reach past every pixel of the rows.
  if (first.matrix.b != 0 || first.matrix.c != 0) return false;
  const Rectangle& d = first.device;
  return d.x <= rows.x && d.y <= rows.y && d.right() >= rows.right() && d.bottom() >= rows.bottom();
}
std::shared_ptr<DisplayObject> lockOf(DisplayObject* o) {
  return o ? o->weak_from_this().lock() : nullptr;
}
}  // namespace

void Stage::updateCursor(DisplayObject* over) {
  Cursor c = Cursor::Auto;
  for (DisplayObject* o = over; o; o = o->owner()) {
    if (!o->isInteractive()) continue;
    auto* io = static_cast<InteractiveObject*>(o);
    if (io->buttonMode() && io->useHandCursor()) {
      if (auto* b = asButton(o); !b || b->enabled()) c = Cursor::Hand;
      break;
    }
  }
  _cursor = c;
}

void Stage::updateHover(DisplayObject* over) {
  auto overButton = _overButton.lock();
  SimpleButton* b = asButton(over);
  if (overButton.get() != b) {
    if (overButton) overButton->setPointerState(false, false);
    _overButton = b ? std::static_pointer_cast<SimpleButton>(lockOf(b)) : nullptr;
  }
  auto pressedButton = _pressedButton.lock();
  if (b) b->setPointerState(true, _pressed && pressedButton.get() == b);
  if (pressedButton && pressedButton.get() != b) pressedButton->setPointerState(false, false);
  updateCursor(over);
}

void Stage::pointerDown(double x, double y, bool repeat) {
  if (_keyboardFocus) _keyboardFocus->pointerUsed();
  _mouseX = x, _mouseY = y;
  DisplayObject* target = hitTarget(x, y);
  auto keep = lockOf(target);
  _ignoringPress = repeat && _tapTarget.lock().get() != target;
  if (_ignoringPress) {
    updateHover(target);
    return;
  }
  if (!repeat) _tapTarget = keep;
  _pressed = true;
  _pressTarget = keep;
  SimpleButton* b = asButton(target);
  _pressedButton = b ? std::static_pointer_cast<SimpleButton>(keep) : nullptr;
  updateHover(target);
  dispatchMouse(target, MouseEvent::MOUSE_DOWN, x, y);
}

void Stage::pointerMove(double x, double y) {
  _mouseX = x, _mouseY = y;
  DisplayObject* target = hitTarget(x, y);
  auto keep = lockOf(target);
  updateHover(target);
  if (_ignoringPress) return;
  dispatchMouse(target, MouseEvent::MOUSE_MOVE, x, y);
}

void Stage::pointerUp(double x, double y) {
  _mouseX = x, _mouseY = y;
  DisplayObject* target = hitTarget(x, y);
  auto keep = lockOf(target);
  if (_ignoringPress) {
    _ignoringPress = false;
    updateHover(target);
    return;
  }
  _pressed = false;
  dispatchMouse(target, MouseEvent::MOUSE_UP, x, y);
  auto pressed = _pressTarget.lock();
  _pressTarget.reset();
  // The click goes to the object that both press and release hit, even when a listener
  // stopped the release at the stage. It must still be on this stage.
  if (pressed && pressed.get() == target && (target == this || target->stage() == this))
    dispatchMouse(target, MouseEvent::CLICK, x, y);
  if (auto pb = _pressedButton.lock()) pb->setPointerState(false, false);
  _pressedButton.reset();
  // Listeners may have changed what is under the pointer.
  updateHover(hitTarget(x, y));
}

void Stage::pointerWheel(double deltaX, double deltaY) {
  // Whatever sends it, a turn is a number that scrolls by a bounded amount.
  if (!std::isfinite(deltaX) || !std::isfinite(deltaY)) return;
  deltaX = std::clamp(deltaX, -MAX_WHEEL_DELTA, MAX_WHEEL_DELTA);
  deltaY = std::clamp(deltaY, -MAX_WHEEL_DELTA, MAX_WHEEL_DELTA);
  DisplayObject* target = hitTarget(_mouseX, _mouseY);
  auto keep = lockOf(target);
  MouseEvent e(MouseEvent::MOUSE_WHEEL, _mouseX, _mouseY, _pressed);
  Point local = target->globalToLocal({_mouseX, _mouseY});
  e.localX = local.x;
  e.localY = local.y;
  e.deltaX = deltaX;
  e.deltaY = deltaY;
  target->dispatchEvent(e);
}

bool Stage::needsRedraw() const {
  return _dirty || _renderedBitmapVersion != BitmapData::globalVersion();
}

void Stage::markRendered() {
  _dirty = false;
  _renderedBitmapVersion = BitmapData::globalVersion();
}

void Stage::setDrawThreads(int threads) {
  threads = std::max(1, threads);
  if (threads == _drawThreads) return;
  _drawThreads = threads;
  _workers.reset();
}

void Stage::drawWhole(uint32_t* pixels, int width, int height) const {
  CairoCanvas canvas(pixels, width, height, StageQuality::Low, true);
  canvas.clear(_color);
  Renderer::render(*this, canvas, stretch(width, height));
  canvas.flush();
}

Rectangle Stage::renderTo(uint32_t* pixels, int width, int height, bool full, int stride) {
  if (stride <= 0) stride = width;
  const Matrix base = stretch(width, height);
  const Rectangle frame{0, 0, double(width), double(height)};
  Renderer::collect(*this, base, frame, _drawing);
  full = full || pixels != _drawnPixels || width != _drawnWidth || height != _drawnHeight ||
         stride != _drawnStride || _color != _drawnColor;
  Rectangle damage = full ? frame : Rectangle{};
  if (!full) {
    // Each object is looked up in the last frame: new, gone, changed or moved out of order,
    // its area before and after is redrawn.
    std::unordered_map<const DisplayObject*, size_t> before;
    before.reserve(_drawn.size());
    for (size_t i = 0; i < _drawn.size(); ++i) before.emplace(_drawn[i].object, i);
    std::vector<bool> seen(_drawn.size(), false);
    size_t last = 0;
    for (const Renderer::Drawn& now : _drawing) {
      auto it = before.find(now.object);
      if (it == before.end() || seen[it->second]) {
        damage = damage.united(now.device);
        continue;
      }
      const size_t j = it->second;
      seen[j] = true;
      if (!(_drawn[j] == now) || j < last)
        damage = damage.united(now.device).united(_drawn[j].device);
      last = std::max(last, j);
    }
    for (size_t j = 0; j < _drawn.size(); ++j)
      if (!seen[j]) damage = damage.united(_drawn[j].device);
    // Whole rows, with a margin for smoothing and antialiased edges. Rows rather than a
    // rectangle: the window presents rows, and a part drawn at the frame's own left edge and
    // width comes out of the rasteriser exactly as the same part of a whole redraw.
    if (!damage.isEmpty()) {
      double y0 = std::floor(damage.y) - 2, y1 = std::ceil(damage.bottom()) + 2;
      damage = Rectangle{0, y0, double(width), y1 - y0}.intersection(frame);
    }
  }
  std::swap(_drawn, _drawing);
  _drawnPixels = pixels;
  _drawnWidth = width;
  _drawnHeight = height;
  _drawnStride = stride;
  _drawnColor = _color;
  _lastBands = 0;
  if (!damage.isEmpty()) {
    const int top = int(damage.y), rows = int(damage.height);
    int bands = std::min(_drawThreads, rows / BAND_ROWS);
    if (bands > 1 && !Renderer::prepareConcurrentDraw(*this, base, damage)) bands = 1;
    _lastBands = std::max(1, bands);
    // The rows that changed, clipped: their pixels come out as in a whole redraw. A clip
    // covering the whole frame is no clip: cairo then takes its plain paths.
    const bool covered = coveredByFirstPicture(_drawn, damage);
    auto drawRows = [&](int y0, int count, bool clip) {
      CairoCanvas canvas(pixels, width, height, StageQuality::Low, true, stride);
      if (clip) canvas.limitToRows(y0, count);
      if (!covered) canvas.clear(_color);
      Renderer::render(*this, canvas, base);
      canvas.flush();
    };
    if (bands > 1) {
      if (!_workers) _workers = std::make_unique<BandWorkers>(_drawThreads - 1);
      // Each band its own canvas clipped to its rows, as a changed area alone is drawn.
      _workers->run(bands, [&](int i) {
        const int y0 = top + rows * i / bands, y1 = top + rows * (i + 1) / bands;
        drawRows(y0, y1 - y0, true);
      });
    } else {
      drawRows(top, rows, !full && damage != frame);
    }
  }
  markRendered();
  return damage;
}

}  // namespace platform
