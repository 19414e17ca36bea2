#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/anim/Ease.h"
#include "platform/anim/TweenVars.h"
#include "platform/anim/Tweenable.h"

namespace platform {

// Tweens of display-object properties and delayed calls, advanced only by the host's frames.
// Targets are held weakly: a tween of an object that is gone ends without its completion.
// Start values are taken when a tween's delay ends; a tween that starts takes over the
// properties it moves from older tweens of the same object.
class Tween {
 public:
  using Id = uint64_t;

  static Id to(const std::shared_ptr<Tweenable>& target, double seconds, const TweenVars& vars,
               Ease ease = Ease::QuadOut, double delay = 0,
               std::function<void()> onComplete = nullptr);
  // Tweens from `from` to the current values (the object jumps to `from` at once).
  static Id from(const std::shared_ptr<Tweenable>& target, double seconds, const TweenVars& from,
                 Ease ease = Ease::QuadOut, double delay = 0,
                 std::function<void()> onComplete = nullptr);
  static Id delayedCall(double seconds, std::function<void()> fn);

  // Stops every tween of `target` without calling their completions.
  static void killTweensOf(const Tweenable* target);
  static void kill(Id id);
  static bool isTweening(const Tweenable* target);

  // Host side: advances every tween and delayed call by `seconds`.
  static void tick(double seconds);
  static bool active();

  // Reduced motion: a tween that would move, scale or turn its object is a short cross-fade
  // instead (out, the new place, in); it ends where the tween would, with the same completion.
  static void setReducedMotion(bool on);
  static bool reducedMotion();
  static constexpr double REDUCED_SECONDS = 0.25;
  // Drops everything (tests).
  static void reset();
};

}  // namespace platform
