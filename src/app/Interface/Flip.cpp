/*
 * Runs a card-like turn as two tweens in sequence, each taking half of the duration. The
 * constructor starts the narrowing of the first view, its completion swaps the views and widens
 * the second, and the last completion detaches the flip and calls the owner back. Both completions
 * go through the guard, which stop cancels.
 */
#include "app/Interface/Flip.h"

#include "platform/anim/Tween.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

using platform::Tween;
using platform::TweenVars;

Flip::Flip(platform::DisplayObjectPtr frontObject, platform::DisplayObjectPtr backObject,
           double timeInSeconds, std::string flipFromSide, std::function<void()> pCallbackFunction)
    : firstView(std::move(frontObject)),
      secondView(std::move(backObject)),
      duration(timeInSeconds),
      initFromSide(std::move(flipFromSide)),
      _callback(std::move(pCallbackFunction)) {
  // With either view missing the turn never starts, so the callback is never called.
  if (!firstView || !secondView) return;
  _running = true;
  firstView->setScaleX(1);
  firstView->setScaleY(1);
  secondView->setVisible(false);
  TweenVars narrow;
  narrow.scaleX = 0;
  narrow.scaleY = NARROW_SCALE_Y;
  Tween::to(firstView, duration / 2, narrow, platform::Ease::Linear, 0,
            _guard.guard([this] { _firstHalfDone(); }));
}

void Flip::_firstHalfDone() {
  firstView->setVisible(false);
  // Set to the narrow shape before being shown, so the second view does not appear at its old
  // scale.
  secondView->setScaleX(0);
  secondView->setScaleY(NARROW_SCALE_Y);
  secondView->setVisible(true);
  TweenVars widen;
  widen.scaleX = 1;
  widen.scaleY = 1;
  Tween::to(secondView, duration / 2, widen, platform::Ease::QuadOut, 0,
            _guard.guard([this] { _secondHalfDone(); }));
}

void Flip::_secondHalfDone() {
  // The owner may drop its last hold on the flip from the callback.
  auto keep = weak_from_this().lock();
  _running = false;
  if (parent()) parent()->removeChild(this);
  // Moved out and cleared before the call, so the callback runs once and finds the flip already
  // ended and detached.
  auto callback = std::move(_callback);
  _callback = nullptr;
  if (callback) callback();
}

void Flip::stop() {
  if (!_running) return;
  _running = false;
  _callback = nullptr;
  // Cancelled before the tweens are killed, so no completion can carry the turn on. The views keep
  // the scale and visibility they had reached.
  _guard.cancel();
  if (firstView) Tween::killTweensOf(firstView.get());
  if (secondView) Tween::killTweensOf(secondView.get());
}

}  // namespace app
