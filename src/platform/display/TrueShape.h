#pragma once

#include <algorithm>
#include <cmath>

#include "platform/display/Matrix.h"

namespace platform {

// How to keep a shape's own proportions where the screen shows it stretched more on one axis
// than on the other: the design space stretched to a screen of another shape.
//
// `m` maps the shape's space to a canvas; `outputAspect` is how much taller than wide the
// screen shows a pixel of that canvas (Canvas::outputAspect). The shape scaled by fx, fy in its
// own space, about a point of its box, shows at one scale on both axes: the smaller of the two,
// so that it still fits the box it was given.
class TrueShape {
 public:
  TrueShape(const Matrix& m, double outputAspect) {
    if (!(outputAspect > 0) || !std::isfinite(outputAspect)) outputAspect = 1;
    const double x = std::hypot(m.a, m.b), y = std::hypot(m.c, m.d) * outputAspect;
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return;
    const double one = std::min(x, y);
    _fx = one / x;
    _fy = one / y;
  }

  // Whether the screen shows the shape's space stretched at all (beyond rounding).
  bool stretched() const { return std::abs(_fx - _fy) > 1e-9; }
  double fx() const { return _fx; }
  double fy() const { return _fy; }

 private:
  double _fx = 1, _fy = 1;
};

}  // namespace platform
