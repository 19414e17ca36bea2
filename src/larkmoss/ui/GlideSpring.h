#pragma once

#include <cmath>

namespace larkmoss::ui {

// The motion of dragged content along one axis, shared by the carousel and the scroller: the
// content follows the pointer while pressed, glides on after release at a speed that decays
// every frame, and a spring pulls it back to its rest position when it lies past an end.
// Speeds are in units per frame.
class GlideSpring {
 public:
  struct Tuning {
    double decay;           // speed kept from one frame to the next while gliding
    double pressDecay;      // the same while pressed, so a pause before release stops a throw
    double dragGain;        // share of each pointer step added to the speed
    double springStrength;  // share of the distance to rest pulled back each frame
    double stopSpeed;       // below this, with no pull, the glide ends
  };

  explicit GlideSpring(const Tuning& pTuning) : _tuning(pTuning) {}

  // A press with the pointer at `pPointer` and the content at `pPosition`. The speed stays:
  // owners that want a press to catch the content set it to 0.
  void press(double pPointer, double pPosition) {
    _downPointer = _lastPointer = pPointer;
    _downPosition = pPosition;
    _pressed = true;
    _moving = true;
  }
  // Where the content goes for the pointer at `pPointer`; the step feeds the throw's speed.
  double drag(double pPointer) {
    _velocity += (pPointer - _lastPointer) * _tuning.dragGain;
    _lastPointer = pPointer;
    return _downPosition + (pPointer - _downPointer);
  }
  void release() { _pressed = false; }
  // Sets the content gliding at `pVelocity`, as the arrows do.
  void push(double pVelocity) {
    _velocity = pVelocity;
    _moving = true;
  }
  void setVelocity(double pVelocity) { _velocity = pVelocity; }
  // No speed, no press, no glide.
  void halt() {
    _velocity = 0;
    _moving = false;
    _pressed = false;
  }

  // Once a frame, pressed or not.
  void decay() { _velocity *= _pressed ? _tuning.pressDecay : _tuning.decay; }
  // One frame of the glide for content at `pOffset` from `pOrigin`, whose rest is at `pRest`:
  // the new position. Within `pSnap` of its rest a springing content stops there exactly (the
  // spring alone would only ever come closer).
  double glide(double pOrigin, double pOffset, double pRest, double pSnap = 0) {
    double pull = 0;
    if (pSnap > 0 && pRest != pOffset && std::abs(pRest - pOffset) <= pSnap) {
      pOffset = pRest;
      if (std::abs(_velocity) < _tuning.stopSpeed) _velocity = 0;
    } else {
      pull = (pRest - pOffset) * _tuning.springStrength;
    }
    if (std::abs(_velocity) < _tuning.stopSpeed && pull == 0) _moving = false;
    return pOrigin + pOffset + _velocity + pull;
  }

  bool pressed() const { return _pressed; }
  bool moving() const { return _moving; }
  double velocity() const { return _velocity; }

 private:
  Tuning _tuning;
  double _velocity = 0;
  bool _pressed = false;
  bool _moving = false;
  double _downPointer = 0, _lastPointer = 0, _downPosition = 0;
};

}  // namespace larkmoss::ui
