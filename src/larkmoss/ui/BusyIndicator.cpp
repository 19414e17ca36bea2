/*
 * Draws the ring once, then animates only the sprite's rotation. start() begins a chain of
 * one-turn tweens, each launching the next as it ends, until stop() clears the flag and kills the
 * running one.
 */
#include "larkmoss/ui/BusyIndicator.h"

#include <cmath>
#include <numbers>

#include "platform/anim/Tween.h"

namespace larkmoss::ui {

std::shared_ptr<BusyIndicator> BusyIndicator::create(double pRadius, uint32_t pColor) {
  return std::make_shared<BusyIndicator>(pRadius, pColor);
}

BusyIndicator::BusyIndicator(double pRadius, uint32_t pColor) {
  const double dot = pRadius * 0.16;
  for (int i = 0; i < DOTS; ++i) {
    const double angle = 2 * std::numbers::pi * i / DOTS;
    // With i from 0 to 11, opacity rises from 0.15 to 1 and the radius from 0.6 to 1 times dot.
    graphics().beginFill(pColor, 0.15 + 0.85 * i / (DOTS - 1));
    graphics().drawCircle(std::cos(angle) * (pRadius - dot), std::sin(angle) * (pRadius - dot),
                          dot * (0.6 + 0.4 * i / (DOTS - 1)));
    graphics().endFill();
  }
  setMouseEnabled(false);
}

BusyIndicator::~BusyIndicator() {
  platform::Tween::killTweensOf(this);
}

void BusyIndicator::start() {
  if (_spinning) return;
  _spinning = true;
  setRotation(0);
  _turn();
}

void BusyIndicator::stop() {
  _spinning = false;
  platform::Tween::killTweensOf(this);
}

void BusyIndicator::_turn() {
  // Held weakly, so that the tween's callback does not itself keep the indicator alive.
  std::weak_ptr<BusyIndicator> self = std::static_pointer_cast<BusyIndicator>(shared_from_this());
  platform::Tween::to(shared_from_this(), TURN_SECONDS, {.rotation = 360}, platform::Ease::Linear,
                      0, [self] {
                        auto indicator = self.lock();
                        if (!indicator || !indicator->_spinning) return;
                        // Without this the next tween to 360 would start at its target and show no
                        // turn.
                        indicator->setRotation(0);
                        indicator->_turn();
                      });
}

}  // namespace larkmoss::ui
