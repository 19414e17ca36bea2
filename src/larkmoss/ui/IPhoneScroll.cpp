#include "larkmoss/ui/IPhoneScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/events/MouseEvent.h"

namespace larkmoss::ui {

using platform::Event;
using platform::MouseEvent;

IPhoneScroll::IPhoneScroll(platform::DisplayObjectContainerPtr pContent, platform::Stage* pStage,
                           double pZoneHeight, bool pMouseChildren)
    : _stage(pStage), _canvasHeight(pZoneHeight) {
  _setContent(std::move(pContent), pMouseChildren);
}

IPhoneScroll::~IPhoneScroll() {
  _removeListeners();
}

void IPhoneScroll::_setContent(platform::DisplayObjectContainerPtr pContent, bool pMouseChildren) {
  _myScrollElement = std::move(pContent);
  if (!_myScrollElement) return;
  _initialPos = int(std::trunc(_myScrollElement->y()));
  _textHeight = int(std::trunc(_myScrollElement->height()));
  addChild(_myScrollElement);
  _myScrollElement->setMouseChildren(pMouseChildren);
}

void IPhoneScroll::start() {
  if (_started || !_stage || !_myScrollElement) return;
  _started = true;
  _pressSource = _myScrollElement;
  _downId = _myScrollElement->addEventListener(MouseEvent::MOUSE_DOWN,
                                               [this](Event& e) { _onMouseDown(e); });
  _upId = _stage->addEventListener(MouseEvent::MOUSE_UP, [this](Event& e) { _onMouseUp(e); });
  _moveId = _stage->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) { _onMouseMove(e); });
  _frameId = _stage->addEventListener(Event::ENTER_FRAME, [this](Event&) { _onEnterFrame(); });
  _wheel = _myScrollElement->subscribe(MouseEvent::MOUSE_WHEEL, [this](Event& e) { _onWheel(e); });
}

void IPhoneScroll::stop() {
  if (!_started) return;
  _velocity = 0;
  _moving = false;
  _mouseDown = false;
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
  if (auto source = _pressSource.lock()) source->removeEventListener(_downId);
  _pressSource.reset();
  _wheel.reset();
  if (_stage) {
    _stage->removeEventListener(_upId);
    _stage->removeEventListener(_moveId);
    _stage->removeEventListener(_frameId);
  }
}

void IPhoneScroll::cleanup() {
  // A started scroller would otherwise keep reacting to a content it no longer holds.
  _removeListeners();
  _velocity = 0;
  _moving = false;
  _mouseDown = false;
  if (_myScrollElement) removeChild(_myScrollElement.get());
  _myScrollElement.reset();
}

void IPhoneScroll::scrollUp() {
  _velocity = -ARROW_SPEED;
  _moving = true;
}

void IPhoneScroll::scrollDown() {
  _velocity = ARROW_SPEED;
  _moving = true;
}

void IPhoneScroll::reset() {
  if (_myScrollElement) _myScrollElement->setY(_initialPos);
  _velocity = 0;
  _moving = false;
  _mouseDown = false;
}

void IPhoneScroll::updateContentHeight(double pHeight) {
  _textHeight = int(std::trunc(pHeight));
}

void IPhoneScroll::_onMouseDown(Event& e) {
  if (_mouseDown || !_myScrollElement) return;
  auto& m = static_cast<MouseEvent&>(e);
  _mouseDownPoint = _lastMouseDownPoint = {m.stageX, m.stageY};
  _mouseDown = true;
  _moving = true;
  if (_stage) _stage->setMouseCursor(platform::Stage::Cursor::Hand);
  _mouseDownY = _myScrollElement->y();
}

void IPhoneScroll::_onMouseMove(Event& e) {
  if (!_mouseDown || !_myScrollElement) return;
  auto& m = static_cast<MouseEvent&>(e);
  _myScrollElement->setY(_mouseDownY + (m.stageY - _mouseDownPoint.y));
  _velocity += (m.stageY - _lastMouseDownPoint.y) * SPEED_SPRINGNESS;
  _lastMouseDownPoint = {m.stageX, m.stageY};
}

void IPhoneScroll::_onMouseUp(Event&) {
  if (_mouseDown && _stage) _stage->setMouseCursor(platform::Stage::Cursor::Auto);
  _mouseDown = false;
}

void IPhoneScroll::_onWheel(Event& e) {
  auto& m = static_cast<MouseEvent&>(e);
  if (_mouseDown || !_myScrollElement || m.deltaY == 0) return;
  e.stopPropagation();
  // The content follows the wheel as it follows a finger, up to a short way past either end;
  // the frame step then springs it back inside its bounds.
  const double top = 0;
  const double bottom = std::min(0.0, _canvasHeight - _textHeight);
  double offset = _myScrollElement->y() - _initialPos + m.deltaY;
  offset = std::clamp(offset, bottom - WHEEL_OVERSHOOT, top + WHEEL_OVERSHOOT);
  _myScrollElement->setY(std::floor(_initialPos + offset + 0.5));
  _velocity = 0;
  _moving = true;
}

void IPhoneScroll::_onEnterFrame() {
  _velocity *= _mouseDown ? MOUSE_DOWN_DECAY : DECAY;
  if (_mouseDown || !_moving || !_myScrollElement) return;
  double offset = _myScrollElement->y() - _initialPos;
  double pull = 0;
  if (offset > 0 || _textHeight <= _canvasHeight)
    pull = -offset * BOUNCING_SPRINGESS;
  else if (offset + _textHeight < _canvasHeight)
    pull = (_canvasHeight - _textHeight - offset) * BOUNCING_SPRINGESS;
  if (std::abs(_velocity) < STOP_SPEED && pull == 0) _moving = false;
  // Whole units, halves upwards: a spring-back comes to rest a unit or two past its end.
  _myScrollElement->setY(std::floor(_initialPos + offset + _velocity + pull + 0.5));
}

}  // namespace larkmoss::ui
