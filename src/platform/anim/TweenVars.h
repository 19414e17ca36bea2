#pragma once

#include <optional>

namespace platform {

// End values of a tween; unset fields are left alone. autoAlpha tweens alpha and hides the
// object at 0, showing it again as soon as it leaves 0.
struct TweenVars {
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha, autoAlpha;
};

}  // namespace platform
