#include "platform/display/Stage.h"

#include "platform/display/CairoCanvas.h"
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

Stage::~Stage() {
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

void Stage::pointerDown(double x, double y) {
  _mouseX = x, _mouseY = y;
  _pressed = true;
  DisplayObject* target = hitTarget(x, y);
  auto keep = lockOf(target);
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
  dispatchMouse(target, MouseEvent::MOUSE_MOVE, x, y);
}

void Stage::pointerUp(double x, double y) {
  _mouseX = x, _mouseY = y;
  DisplayObject* target = hitTarget(x, y);
  auto keep = lockOf(target);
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

bool Stage::needsRedraw() const {
  return _dirty || _renderedBitmapVersion != BitmapData::globalVersion();
}

void Stage::markRendered() {
  _dirty = false;
  _renderedBitmapVersion = BitmapData::globalVersion();
}

void Stage::renderTo(uint32_t* pixels, int width, int height) {
  CairoCanvas canvas(pixels, width, height, StageQuality::Low, true);
  canvas.clear(_color);
  Renderer::render(*this, canvas, stretch(width, height));
  canvas.flush();
  markRendered();
}

}  // namespace platform
