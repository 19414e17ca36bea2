#pragma once

namespace platform {

// What a tween moves: the display objects, which stand above the tween layer.
class Tweenable {
 public:
  enum class Property { X, Y, ScaleX, ScaleY, Rotation, Alpha };

  virtual double tweenValue(Property p) const = 0;
  virtual void setTweenValue(Property p, double v) = 0;
  virtual bool tweenVisible() const = 0;
  virtual void setTweenVisible(bool v) = 0;

 protected:
  ~Tweenable() = default;
};

}  // namespace platform
