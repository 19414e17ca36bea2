/*
 * Moves a row of items sideways by shifting the container that holds them, and rescales each item
 * by how near it is to the middle of the canvas. Presses, wheel turns and the scroll methods feed
 * _motion; the frame listener turns its speed into a new container x, then has the items scaled
 * and laid out again. Left and Right work differently: they choose an item, and the frame step
 * glides it to the middle without _motion. Offsets are the container's x minus _initialPos.
 * Nothing glides before start(), which adds the frame listener.
 */
#include "larkmoss/ui/IPhoneCarouselScale.h"

#include <algorithm>
#include <cmath>

#include "larkmoss/ui/CarouselItem.h"
#include "platform/anim/Tween.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"

namespace larkmoss::ui {

using platform::Event;
using platform::MouseEvent;

IPhoneCarouselScale::IPhoneCarouselScale(platform::DisplayObjectContainerPtr pContent,
                                         ClickCallback pClickCallback, double pMinScale,
                                         double pMaxScale, int pScaleFactor, int pHSpacing,
                                         double pCanvasWidth, bool pEndless)
    : _myScrollElement(std::move(pContent)),
      _clickCallback(std::move(pClickCallback)),
      _minScale(pMinScale),
      _maxScale(pMaxScale),
      _scaleFactor(pScaleFactor),
      _hSpacing(pHSpacing),
      _canvasWidth(pCanvasWidth),
      _endless(pEndless) {
  if (!_myScrollElement) return;
  _initialPos = int(std::trunc(_myScrollElement->x()));
  addChild(_myScrollElement);
  updateCarouselContent();
  _updateElements(true);
}

IPhoneCarouselScale::~IPhoneCarouselScale() = default;

// The values are matched by position and are all doubles, so swapping two would still compile.
// Being static, this can run from the initialiser of _motion while the object is still being
// built.
GlideSpring::Tuning IPhoneCarouselScale::_tuning() {
  return {DECAY, MOUSE_DOWN_DECAY, SPEED_SPRINGNESS, BOUNCING_SPRINGESS, STOP_SPEED};
}

// An item's public number is its place in this list plus one, so a child that is hidden now gets
// no number and those after it move up. Scales and positions stay as they are until the next
// _updateElements().
void IPhoneCarouselScale::updateCarouselContent() {
  _elements.clear();
  if (!_myScrollElement) return;
  for (const auto& child : _myScrollElement->children()) {
    if (!child->visible() || !child->isContainer()) continue;
    _elements.push_back(std::static_pointer_cast<platform::DisplayObjectContainer>(child));
  }
}

void IPhoneCarouselScale::start(platform::Stage* pStage) {
  if (_started || !pStage) return;
  _started = true;
  _motion.halt();
  // A press seen before this start is not the beginning of a tap.
  _clickedElement = 0;
  _stage = pStage;
  _stageListeners[0] =
      _stage->subscribe(MouseEvent::MOUSE_DOWN, [this](Event& e) { _onMouseDown(e); });
  _stageListeners[1] = _stage->subscribe(MouseEvent::MOUSE_UP, [this](Event& e) { _onMouseUp(e); });
  _stageListeners[2] =
      _stage->subscribe(MouseEvent::MOUSE_MOVE, [this](Event& e) { _onMouseMove(e); });
  _stageListeners[3] = _stage->subscribe(Event::ENTER_FRAME, [this](Event&) { _onEnterFrame(); });
  // Subscribed on the carousel itself, unlike the stage listeners, so that a wheel turned
  // elsewhere on the stage does not scroll the strip.
  _wheel = subscribe(MouseEvent::MOUSE_WHEEL, [this](Event& e) { _onWheel(e); });
  _keys = platform::NativeApplication::instance().subscribe(
      platform::KeyboardEvent::KEY_DOWN, [this](Event& e) { _onKeyDown(e); });
  _keyGliding = false;
  // Positions decide scales, scales decide widths, and widths decide positions again, so one pass
  // is not enough for the layout to settle.
  for (int i = 0; i < START_LAYOUT_PASSES; ++i) _updateElements(false);
}

void IPhoneCarouselScale::stop() {
  if (!_started) return;
  _motion.halt();
  if (_myScrollElement) {
    // With the frame listener about to go, no spring could finish its work, so the strip is set to
    // its rest position in one step.
    double offset = _myScrollElement->x() - _initialPos;
    double rest = _restOffset(offset);
    if (rest != offset) _myScrollElement->setX(_initialPos + rest);
  }
  _removeListeners();
}

void IPhoneCarouselScale::_removeListeners() {
  if (!_started) return;
  _started = false;
  for (auto& s : _stageListeners) s.reset();
  _wheel.reset();
  _keys.reset();
  _keyGliding = false;
  _stage = nullptr;
}

// The order matters: stop() still moves the content, and removeChild() needs the pointer that the
// reset then clears.
void IPhoneCarouselScale::cleanup() {
  stop();
  if (_myScrollElement) removeChild(_myScrollElement.get());
  _myScrollElement.reset();
  _elements.clear();
}

// Only gives speed to _motion; the strip itself moves in _onEnterFrame(), so this shows an effect
// only while started.
void IPhoneCarouselScale::scrollLeft() {
  _motion.push(-ARROW_SPEED);
}

void IPhoneCarouselScale::scrollRight() {
  _motion.push(ARROW_SPEED);
}

void IPhoneCarouselScale::scrollToMiddle() {
  if (_elements.empty()) return;
  // With an even count this is the later of the two central items: index 2, the third, out of
  // four.
  const auto& middle = _elements[_elements.size() / 2];
  // Each pass moves the items a little, so centring converges over a few passes.
  for (int i = 0; i < CENTRING_PASSES; ++i) {
    _myScrollElement->setX(_canvasWidth / 2 - middle->x());
    // Scaling is forced because the jump can be long, and items outside the band would otherwise
    // keep scales that belong to their old places.
    _updateElements(true);
  }
}

// A number that matches no item hides them all. Hidden items stay in _elements and keep their
// numbers, so showAllElements() can bring them back.
void IPhoneCarouselScale::isolateElement(int pElement) {
  for (size_t i = 0; i < _elements.size(); ++i) _elements[i]->setVisible(int(i) + 1 == pElement);
}

void IPhoneCarouselScale::showAllElements() {
  for (const auto& e : _elements) e->setVisible(true);
}

void IPhoneCarouselScale::selectElement(int pElement) {
  if (pElement < 1 || pElement > int(_elements.size())) return;
  auto item = std::dynamic_pointer_cast<CarouselItem>(_elements[pElement - 1]);
  if (!item) return;
  auto front = item->bitmap();
  // Shown before the front picture starts to fade, so that there is something beneath it to
  // reveal.
  if (auto alt = item->altBitmap()) alt->setVisible(true);
  if (!front) {
    item->viewAltBitmap(true);
    item->setAlpha(DIMMED_ALPHA);
    return;
  }
  double frontY = front->y();
  std::weak_ptr<CarouselItem> weakItem = item;
  std::weak_ptr<platform::Bitmap> weakFront = front;
  // With a front picture at y 20, the tween lifts it to -130 while it fades out; the end callback
  // then sets it back to y 20, full alpha and scale 1.
  platform::Tween::to(front, SELECTION_SECONDS, {.y = frontY - SELECTION_LIFT, .alpha = 0},
                      platform::Ease::Linear, 0, [weakItem, weakFront, frontY] {
                        // The tween can outlive the item, for example after cleanup(). Weak
                        // pointers neither keep the item alive nor leave the callback with a
                        // dangling one.
                        auto item = weakItem.lock();
                        auto front = weakFront.lock();
                        if (!item || !front) return;
                        item->viewAltBitmap(true);
                        front->setScale(1);
                        front->setAlpha(1);
                        front->setY(frontY);
                        item->setAlpha(DIMMED_ALPHA);
                      });
}

// The scale grows with the distance from the nearer side, so it peaks at the middle. With a canvas
// of 640, limits 0.5 and 1 and a factor of 640, a centre at 160 or at 480 is 160 from its side and
// gets 0.5 + 0.25 = 0.75.
void IPhoneCarouselScale::_scaleElement(platform::DisplayObject& pElement, bool pForceScale) {
  double p = std::trunc(pElement.x() + _myScrollElement->x());
  double h = std::trunc(pElement.width() / 2);
  // Items far off screen keep their last scale: only the band and its margins are worth it.
  if (!pForceScale && !(-h < p && p < VISIBLE_BAND + h)) return;
  double d = p > _canvasWidth / 2 ? _canvasWidth - p : p;
  double scale = _minScale + d / _scaleFactor;
  // A centre beyond either side gives a negative distance, which the lower limit catches.
  pElement.setScale(std::min(std::max(scale, _minScale), _maxScale));
}

// Scales come first because the spacing uses the scaled widths. The first item is never moved and
// anchors the rest: with it at 50 and 100 wide, a neighbour 60 wide and a spacing of 10, the
// neighbour's centre goes to 50 + 50 + 30 + 10 = 140.
void IPhoneCarouselScale::_updateElements(bool pForceScale) {
  if (_elements.empty()) {
    _totalWidth = 0;
    return;
  }
  for (const auto& e : _elements) _scaleElement(*e, pForceScale);
  for (size_t i = 1; i < _elements.size(); ++i) {
    const auto& prev = *_elements[i - 1];
    auto& e = *_elements[i];
    e.setX(prev.x() + prev.width() / 2 + e.width() / 2 + _hSpacing);
  }
  // Half a canvas is added after the last centre so that the strip can scroll until its last item
  // stands in the middle.
  _totalWidth = _elements.back()->x() + _canvasWidth / 2;
}

int IPhoneCarouselScale::_getElementUnderMouse(platform::Point pStagePoint) const {
  if (!_myScrollElement) return 0;
  platform::Point p = _myScrollElement->globalToLocal(pStagePoint);
  // Runs from the last item to the first, so the later one wins where two overlap. Items that are
  // hidden or not fully opaque are passed over, which is what makes a taken item untappable.
  for (int i = int(_elements.size()) - 1; i >= 0; --i) {
    const auto& e = *_elements[i];
    if (!e.visible() || e.alpha() != 1) continue;
    double w = e.width(), h = e.height();
    double left = std::trunc(e.x() - w / 2), right = std::trunc(left + w);
    double top = std::trunc(e.y() - h / 2), bottom = std::trunc(top + h);
    if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) return i + 1;
  }
  return 0;
}

// With a canvas of 640 and a last centre at 1000, _totalWidth is 1320 and offsets from -680 to 0
// are within bounds: 20 gives 0, -700 gives -680, and -300 stays. A strip no wider than the canvas
// rests at 0.
double IPhoneCarouselScale::_restOffset(double pOffset) const {
  if (pOffset > 0 || _totalWidth <= _canvasWidth) return 0;
  if (pOffset + _totalWidth < _canvasWidth) return _canvasWidth - _totalWidth;
  return pOffset;
}

void IPhoneCarouselScale::_onMouseDown(Event& e) {
  // Consumed: stage listeners registered after the carousel's never see the press.
  e.stopImmediatePropagation();
  // A second press during a drag must not replace the point and the item that the first one
  // recorded.
  if (_motion.pressed() || !_myScrollElement) return;
  auto& m = static_cast<MouseEvent&>(e);
  _mouseDownPoint = {m.stageX, m.stageY};
  _motion.press(m.stageX, _myScrollElement->x());
  if (_stage) _stage->setMouseCursor(platform::Stage::Cursor::Hand);
  _clickedElement = _getElementUnderMouse(_mouseDownPoint);
  // A press catches the strip.
  _motion.setVelocity(0);
}

void IPhoneCarouselScale::_onMouseMove(Event& e) {
  if (!_motion.pressed() || !_myScrollElement) return;
  _myScrollElement->setX(_motion.drag(static_cast<MouseEvent&>(e).stageX));
}

void IPhoneCarouselScale::_onMouseUp(Event& e) {
  e.stopImmediatePropagation();
  _motion.release();
  if (_stage) _stage->setMouseCursor(platform::Stage::Cursor::Auto);
  auto& m = static_cast<MouseEvent&>(e);
  platform::Point p{m.stageX, m.stageY};
  int clicked = _clickedElement;
  // Cleared on each release, so a release with no press of its own cannot count as a tap.
  _clickedElement = -1;
  // A tap must end on the item where it began and stay within the tolerance on both axes: a move
  // of 30 still counts, 31 does not.
  bool tap = clicked > 0 && clicked == _getElementUnderMouse(p) &&
             std::abs(p.x - _mouseDownPoint.x) <= TAP_TOLERANCE &&
             std::abs(p.y - _mouseDownPoint.y) <= TAP_TOLERANCE && _clickCallback;
  if (!tap) return;
  // The owner may stop or even drop the carousel from the callback: call it last, from a copy.
  auto callback = _clickCallback;
  callback(clicked);
}

void IPhoneCarouselScale::_onWheel(Event& e) {
  auto& m = static_cast<MouseEvent&>(e);
  // A plain wheel has only the vertical axis: over a strip it scrolls the strip.
  const double delta = m.deltaX != 0 ? m.deltaX : m.deltaY;
  if (_motion.pressed() || !_myScrollElement || delta == 0) return;
  e.stopPropagation();
  // A push of speed, as a drag leaves: the frame step glides and springs as after a throw.
  _motion.push(_motion.velocity() + delta * SPEED_SPRINGNESS);
}

// The strict comparison lets the earlier item win a tie. The result is 0-based, unlike the numbers
// given to the click callback.
int IPhoneCarouselScale::_frontElement() const {
  if (!_myScrollElement) return -1;
  int best = -1;
  double nearest = 0;
  for (size_t i = 0; i < _elements.size(); ++i) {
    if (!_elements[i]->visible()) continue;
    double d = std::fabs(_elements[i]->x() + _myScrollElement->x() - _canvasWidth / 2);
    if (best < 0 || d < nearest) best = int(i), nearest = d;
  }
  return best;
}

void IPhoneCarouselScale::_onKeyDown(Event& e) {
  using platform::KeyboardEvent;
  // Keys are heard from the whole application, so a carousel that is not on show has to ignore
  // them itself.
  if (!_myScrollElement || !_stage || _motion.pressed() || !isVisibleInTree()) return;
  const uint32_t key = static_cast<KeyboardEvent&>(e).keyCode;
  // While a key glides the strip, the item it brings counts as the one in front.
  const int front = _keyGliding ? _keyItem : _frontElement();
  if (front < 0) return;
  if (key == KeyboardEvent::LEFT || key == KeyboardEvent::RIGHT) {
    e.preventDefault();
    // When no visible item lies that way, the target stays the front item, and the key just brings
    // it back to the middle.
    int to = front;
    // The next visible item that way.
    for (int i = front + (key == KeyboardEvent::RIGHT ? 1 : -1); i >= 0 && i < int(_elements.size());
         i += key == KeyboardEvent::RIGHT ? 1 : -1)
      if (_elements[size_t(i)]->visible()) {
        to = i;
        break;
      }
    // The strip is what the keys move now: the ring leaves the buttons.
    _stage->keyboardFocus().hideRing();
    // The key glide leaves _motion untouched, so any speed left in it would carry the strip off
    // again once the glide ends.
    _motion.halt();
    _keyItem = to;
    _keyGliding = true;
  } else if (key == KeyboardEvent::ENTER || key == KeyboardEvent::SPACE) {
    // With the ring on a button, the key is that button's.
    if (_stage->keyboardFocus().ringShown()) return;
    const auto& item = *_elements[size_t(front)];
    if (item.alpha() != 1 || !_clickCallback) return;
    e.preventDefault();
    auto callback = _clickCallback;
    callback(front + 1);
  }
}

void IPhoneCarouselScale::_onEnterFrame() {
  if (_keyGliding && _myScrollElement && _keyItem < int(_elements.size())) {
    // Items move apart and together as they scale: the target follows the item.
    const double target = _canvasWidth / 2 - _elements[size_t(_keyItem)]->x();
    const double x = _myScrollElement->x(), left = target - x;
    // Most of the way each frame, the last of it at once.
    _myScrollElement->setX(std::fabs(left) < 0.5 || platform::Tween::reducedMotion()
                               ? target
                               : x + left * 0.35);
    // Judged by the distance before this step. After a jump to the target the glide therefore
    // lasts another frame, which catches any shift of the item caused by the new layout.
    _keyGliding = std::fabs(left) >= 0.5;
    _updateElements(false);
    return;
  }
  // Runs during a press too, before any early return, so the speed fades while the strip is held.
  _motion.decay();
  if (!_motion.moving() || !_myScrollElement) return;
  const double offset = _myScrollElement->x() - _initialPos;
  if (!_motion.pressed()) {
    // An endless strip has no ends to spring back from.
    const double rest = _endless ? offset : _restOffset(offset);
    _myScrollElement->setX(_motion.glide(_initialPos, offset, rest, SPRING_END));
  }
  _updateElements(false);
  if (_endless && !_elements.empty()) {
    const auto& last = *_elements.back();
    // Once the last item's right edge comes inside the canvas, the endless strip jumps back to its
    // start. The speed is kept, so it glides on from there.
    if (last.x() + last.width() / 2 + offset < _canvasWidth) _myScrollElement->setX(_initialPos);
  }
}

}  // namespace larkmoss::ui
