#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// How to keep a shape's own proportions on a screen that stretches the design space more on
// one axis than on the other. `stretchAspect` is how much taller than wide a design unit shows
// on the screen (Canvas::stretchAspect).
//
// A shape scaled by fx, fy in its own space, about a point of its box, shows at one scale on
// both axes: the smaller of the screen's two, so that it still fits the box it was given. The
// object's own scales are kept; only the screen's stretch is undone.
class TrueShape {
 public:
  explicit TrueShape(double stretchAspect) {
    if (!(stretchAspect > 0) || !std::isfinite(stretchAspect)) stretchAspect = 1;
    _fx = std::min(1.0, stretchAspect);
    _fy = _fx / stretchAspect;
  }

  bool stretched() const { return _fx != 1 || _fy != 1; }
  double fx() const { return _fx; }
  double fy() const { return _fy; }

 private:
  double _fx = 1, _fy = 1;
};

}  // namespace platform
