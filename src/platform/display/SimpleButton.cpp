/*
 * Shows one of several state objects as the button's own content. Pointer input, the enabled flag
 * and the held flag settle _state, and currentStateObject maps it to the object that bounds, stamp
 * and drawing use. Hit testing goes its own way, through the hit state. State objects are not
 * children, so host, stage and changes are passed on here by hand.
 */
#include "platform/display/SimpleButton.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"

namespace platform {

SimpleButton::SimpleButton() {
  setButtonMode(true);
}

// The old object is released before the new one is attached, so setting the same object again
// still leaves it hosted.
#define SET_STATE_OBJECT(field, s)    \
  if (field) field->setHost(nullptr); \
  field = std::move(s);               \
  if (field) {                        \
    field->setHost(this);             \
    field->setStage(stage());         \
  }                                   \
  invalidate()

void SimpleButton::setUpState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(_up, s);
}
void SimpleButton::setOverState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(_over, s);
}
void SimpleButton::setDownState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(_down, s);
}
void SimpleButton::setHitTestState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(_hit, s);
}
#undef SET_STATE_OBJECT

void SimpleButton::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  for (auto* s : {&_up, &_over, &_down, &_hit})
    if (*s) (*s)->setStage(stage);
}

void SimpleButton::setEnabled(bool v) {
  _enabled = v;
  if (!v) setState(State::Up);
}

DisplayObject* SimpleButton::currentStateObject() const {
  const DisplayObjectPtr* s = &_up;
  if (_state == State::Over && _over) s = &_over;
  if (_state == State::Down && _down) s = &_down;
  return s->get();
}

void SimpleButton::setState(State s) {
  if (_state == s) return;
  _state = s;
  invalidate();
}

void SimpleButton::setPointerState(bool over, bool pressed) {
  _pointerOver = over, _pointerPressed = pressed;
  // Held comes before disabled, so a held button looks pressed even when disabled. The pointer
  // flags are stored first, letting setHeldDown replay them on release.
  if (_heldDown) return setState(State::Down);
  if (!_enabled) return setState(State::Up);
  setState(over ? (pressed ? State::Down : State::Over) : State::Up);
}

void SimpleButton::setHeldDown(bool held) {
  _heldDown = held;
  setPointerState(_pointerOver, _pointerPressed);
}

Rectangle SimpleButton::contentBounds() const {
  DisplayObject* s = currentStateObject();
  // Bounds go through the state's own matrix, as it may be moved or scaled within the button.
  return s ? s->localMatrix().apply(s->localBounds()) : Rectangle{};
}

namespace {
bool stateHit(const DisplayObject& s, Point p) {
  if (!s.visible()) return false;
  // Each level undoes its own matrix: for a state placed at x = 10, a point at 15 is tested at 5.
  Point local = s.localMatrix().inverted().apply(p);
  if (s.hitTestContent(local)) return true;
  if (s.isContainer())
    for (auto& c : static_cast<const DisplayObjectContainer&>(s).children())
      if (stateHit(*c, local)) return true;
  return false;
}
}  // namespace

bool SimpleButton::hitTestContent(Point local) const {
  // Falls back to the up state, not the one shown, so the hit area stays put as the look changes.
  const DisplayObject* s = _hit ? _hit.get() : _up.get();
  return s && stateHit(*s, local);
}

namespace {
// The states are drawn as content, off the stage: their changes count as the button's.
uint64_t subtreeStamp(const DisplayObject& o) {
  uint64_t h = o.contentStamp();
  // Multiplying before the xor makes the result depend on child order, so a reordering normally
  // changes the stamp too.
  if (o.isContainer())
    for (auto& c : static_cast<const DisplayObjectContainer&>(o).children())
      h = h * 0x100000001b3ull ^ subtreeStamp(*c);
  return h;
}
}  // namespace

uint64_t SimpleButton::contentStamp() const {
  uint64_t h = DisplayObject::contentStamp();
  if (DisplayObject* s = currentStateObject()) h = h * 0x9E3779B97F4A7C15ull ^ subtreeStamp(*s);
  return h;
}

void SimpleButton::renderContent(Canvas& canvas, double alpha) const {
  if (DisplayObject* s = currentStateObject()) {
    // A copy, because rendering changes the canvas transform that transform() refers to.
    Matrix base = canvas.transform();
    Renderer::render(*s, canvas, base, true, alpha);
  }
}

}  // namespace platform
