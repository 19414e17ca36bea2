#include "platform/display/SimpleButton.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"

namespace platform {

SimpleButton::SimpleButton() {
  setButtonMode(true);
}

#define SET_STATE_OBJECT(field, s)    \
  if (field) field->setHost(nullptr); \
  field = std::move(s);               \
  if (field) {                        \
    field->setHost(this);             \
    field->setStage(stage());         \
  }                                   \
  invalidate()

void SimpleButton::setUpState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(up_, s);
}
void SimpleButton::setOverState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(over_, s);
}
void SimpleButton::setDownState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(down_, s);
}
void SimpleButton::setHitTestState(DisplayObjectPtr s) {
  SET_STATE_OBJECT(hit_, s);
}
#undef SET_STATE_OBJECT

void SimpleButton::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  for (auto* s : {&up_, &over_, &down_, &hit_})
    if (*s) (*s)->setStage(stage);
}

void SimpleButton::setEnabled(bool v) {
  enabled_ = v;
  if (!v) setState(State::Up);
}

DisplayObject* SimpleButton::currentStateObject() const {
  const DisplayObjectPtr* s = &up_;
  if (state_ == State::Over && over_) s = &over_;
  if (state_ == State::Down && down_) s = &down_;
  return s->get();
}

void SimpleButton::setState(State s) {
  if (state_ == s) return;
  state_ = s;
  invalidate();
}

void SimpleButton::setPointerState(bool over, bool pressed) {
  pointerOver_ = over, pointerPressed_ = pressed;
  if (heldDown_) return setState(State::Down);
  if (!enabled_) return setState(State::Up);
  setState(over ? (pressed ? State::Down : State::Over) : State::Up);
}

void SimpleButton::setHeldDown(bool held) {
  heldDown_ = held;
  setPointerState(pointerOver_, pointerPressed_);
}

Rectangle SimpleButton::contentBounds() const {
  DisplayObject* s = currentStateObject();
  return s ? s->localMatrix().apply(s->localBounds()) : Rectangle{};
}

namespace {
bool stateHit(const DisplayObject& s, Point p) {
  if (!s.visible()) return false;
  Point local = s.localMatrix().inverted().apply(p);
  if (s.hitTestContent(local)) return true;
  if (s.isContainer())
    for (auto& c : static_cast<const DisplayObjectContainer&>(s).children())
      if (stateHit(*c, local)) return true;
  return false;
}
}  // namespace

bool SimpleButton::hitTestContent(Point local) const {
  const DisplayObject* s = hit_ ? hit_.get() : up_.get();
  return s && stateHit(*s, local);
}

void SimpleButton::renderContent(Canvas& canvas, double alpha) const {
  if (DisplayObject* s = currentStateObject()) {
    Matrix base = canvas.transform();
    Renderer::render(*s, canvas, base, true, alpha);
  }
}

}  // namespace platform
