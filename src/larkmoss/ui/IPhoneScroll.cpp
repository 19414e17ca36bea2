/*
 * Scrolls a tall content container vertically by changing its y within a zone of fixed height.
 * Drags and wheel turns move the content at once, while the frame listener handles gliding and the
 * spring back through _motion. Keys jump straight to a position within bounds. Offsets are the
 * content's y minus _initialPos: 0 shows the top, and negative values show later text. The bounds
 * depend on _textHeight, which is measured once when the content is set and afterwards changes
 * only through updateContentHeight().
 */
#include "larkmoss/ui/IPhoneScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"

namespace larkmoss::ui {

using platform::Event;
using platform::MouseEvent;

IPhoneScroll::IPhoneScroll(platform::DisplayObjectContainerPtr pContent, platform::Stage* pStage,
                           double pZoneHeight, bool pMouseChildren)
    : _stage(pStage), _canvasHeight(pZoneHeight) {
  _setContent(std::move(pContent), pMouseChildren);
}

IPhoneScroll::~IPhoneScroll() = default;

GlideSpring::Tuning IPhoneScroll::_tuning() {
  return {DECAY, MOUSE_DOWN_DECAY, SPEED_SPRINGNESS, BOUNCING_SPRINGESS, STOP_SPEED};
}

// With a zone of 400 and text of 1000, offsets from -600 to 0 are kept: 30 gives 0 and -650 gives
// -600. Text that fits the zone rests at 0.
double IPhoneScroll::_restOffset(double pOffset) const {
  if (pOffset > 0 || _textHeight <= _canvasHeight) return 0;
  if (pOffset + _textHeight < _canvasHeight) return _canvasHeight - _textHeight;
  return pOffset;
}

void IPhoneScroll::_setContent(platform::DisplayObjectContainerPtr pContent, bool pMouseChildren) {
  _myScrollElement = std::move(pContent);
  // Without content both measures stay 0, and start() refuses to run.
  if (!_myScrollElement) return;
  _initialPos = int(std::trunc(_myScrollElement->y()));
  _textHeight = int(std::trunc(_myScrollElement->height()));
  addChild(_myScrollElement);
  _myScrollElement->setMouseChildren(pMouseChildren);
}

void IPhoneScroll::start() {
  if (_started || !_stage || !_myScrollElement) return;
  _started = true;
  // Presses and wheel turns count only over the content, but moves and releases are heard on the
  // stage, so a drag goes on when the pointer leaves the text.
  _pressListener =
      _myScrollElement->subscribe(MouseEvent::MOUSE_DOWN, [this](Event& e) { _onMouseDown(e); });
  _stageListeners[0] = _stage->subscribe(MouseEvent::MOUSE_UP, [this](Event& e) { _onMouseUp(e); });
  _stageListeners[1] =
      _stage->subscribe(MouseEvent::MOUSE_MOVE, [this](Event& e) { _onMouseMove(e); });
  _stageListeners[2] = _stage->subscribe(Event::ENTER_FRAME, [this](Event&) { _onEnterFrame(); });
  _wheel = _myScrollElement->subscribe(MouseEvent::MOUSE_WHEEL, [this](Event& e) { _onWheel(e); });
  _keys = platform::NativeApplication::instance().subscribe(
      platform::KeyboardEvent::KEY_DOWN, [this](Event& e) { _onKeyDown(e); });
}

void IPhoneScroll::stop() {
  if (!_started) return;
  // No frame step will follow to finish a glide or a spring, so the speed is dropped and the
  // content is placed at its bound directly.
  _motion.halt();
  if (_myScrollElement) {
    double offset = _myScrollElement->y() - _initialPos;
    if (offset > 0 || _textHeight <= _canvasHeight)
      _myScrollElement->setY(_initialPos);
    else if (offset + _textHeight < _canvasHeight)
      _myScrollElement->setY(_canvasHeight - _textHeight + _initialPos);
  }
  _removeListeners();
}

void IPhoneScroll::_removeListeners() {
  if (!_started) return;
  _started = false;
  _pressListener.reset();
  for (auto& s : _stageListeners) s.reset();
  _wheel.reset();
  _keys.reset();
}

// Unlike stop(), this does not bring the content back inside its bounds; it is released at the
// position it had.
void IPhoneScroll::cleanup() {
  // A started scroller would otherwise keep reacting to a content it no longer holds.
  _removeListeners();
  _motion.halt();
  if (_myScrollElement) removeChild(_myScrollElement.get());
  _myScrollElement.reset();
}

void IPhoneScroll::scrollUp() {
  _motion.push(-ARROW_SPEED);
}

void IPhoneScroll::scrollDown() {
  _motion.push(ARROW_SPEED);
}

void IPhoneScroll::reset() {
  if (_myScrollElement) _myScrollElement->setY(_initialPos);
  _motion.halt();
}

// Does not move the content. The new bounds are applied by the next glide, key or stop().
void IPhoneScroll::updateContentHeight(double pHeight) {
  _textHeight = int(std::trunc(pHeight));
}

void IPhoneScroll::_onMouseDown(Event& e) {
  if (_motion.pressed() || !_myScrollElement) return;
  // The speed stays: a press on gliding text lets it go on once released.
  _motion.press(static_cast<MouseEvent&>(e).stageY, _myScrollElement->y());
  if (_stage) _stage->setMouseCursor(platform::Stage::Cursor::Hand);
}

void IPhoneScroll::_onMouseMove(Event& e) {
  if (!_motion.pressed() || !_myScrollElement) return;
  _myScrollElement->setY(_motion.drag(static_cast<MouseEvent&>(e).stageY));
}

void IPhoneScroll::_onMouseUp(Event&) {
  // The stage reports releases that began elsewhere too, so the cursor is reset only if this
  // scroller was pressed. The test has to come before release().
  if (_motion.pressed() && _stage) _stage->setMouseCursor(platform::Stage::Cursor::Auto);
  _motion.release();
}

void IPhoneScroll::_onKeyDown(Event& e) {
  using platform::KeyboardEvent;
  if (!_myScrollElement || _motion.pressed() || !isVisibleInTree() || !stage()) return;
  // Text that fits has nowhere to go, so the key is left unconsumed for others.
  if (_textHeight <= _canvasHeight) return;
  const double offset = _myScrollElement->y() - _initialPos;
  double to;
  switch (static_cast<KeyboardEvent&>(e).keyCode) {
    case KeyboardEvent::UP: to = offset + KEY_STEP; break;
    case KeyboardEvent::DOWN: to = offset - KEY_STEP; break;
    // A page is nine tenths of the zone, so some lines stay in view: 360 for a zone of 400. Going
    // down from -500 asks for -860, which _restOffset() limits to -600 when the text is 1000 high.
    case KeyboardEvent::PAGE_UP: to = offset + _canvasHeight * PAGE_SHARE; break;
    case KeyboardEvent::PAGE_DOWN: to = offset - _canvasHeight * PAGE_SHARE; break;
    case KeyboardEvent::HOME: to = 0; break;
    case KeyboardEvent::END: to = _canvasHeight - _textHeight; break;
    default: return;
  }
  e.preventDefault();
  // Otherwise a glide still under way would carry the content on from its new place.
  _motion.halt();
  _myScrollElement->setY(_initialPos + _restOffset(to));
}

void IPhoneScroll::_onWheel(Event& e) {
  auto& m = static_cast<MouseEvent&>(e);
  if (_motion.pressed() || !_myScrollElement || m.deltaY == 0) return;
  e.stopPropagation();
  // The content follows the wheel as it follows a finger, up to a short way past either end;
  // the frame step then springs it back inside its bounds.
  const double top = 0;
  // Never above 0, so short text has both ends at 0 and may only be pushed 60 either way. With a
  // zone of 400 and text of 1000, the wheel can reach offsets from -660 to 60.
  const double bottom = std::min(0.0, _canvasHeight - _textHeight);
  double offset = _myScrollElement->y() - _initialPos + m.deltaY;
  offset = std::clamp(offset, bottom - WHEEL_OVERSHOOT, top + WHEEL_OVERSHOOT);
  _myScrollElement->setY(std::floor(_initialPos + offset + 0.5));
  // Adds no speed of its own; it is there for the frame step, which does nothing unless _motion is
  // moving.
  _motion.push(0);
}

void IPhoneScroll::_onEnterFrame() {
  _motion.decay();
  // During a press the drag alone places the content, so only the decay above runs.
  if (_motion.pressed() || !_motion.moving() || !_myScrollElement) return;
  const double offset = _myScrollElement->y() - _initialPos;
  // Whole units, halves upwards: a spring-back comes to rest a unit or two past its end.
  _myScrollElement->setY(std::floor(_motion.glide(_initialPos, offset, _restOffset(offset)) + 0.5));
}

}  // namespace larkmoss::ui
