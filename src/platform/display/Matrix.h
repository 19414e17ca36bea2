/*
 * Carries points and rectangles between coordinate spaces as plain values. A path from an object
 * to its root is built by concatenating each outer matrix in turn, and inverted() leads back.
 */
#pragma once

#include <cmath>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Scale, then rotate (degrees, clockwise on screen), then translate.
  static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
    // Besides saving the trigonometry, this keeps b and c at exactly 0, which isAxisAligned()
    // relies on.
    if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }

  // This transform followed by `then`.
  Matrix concat(const Matrix& then) const {
    // Order matters: a translation by 10 followed by a scaling of 2 gives tx = 20, the reverse
    // gives tx = 10.
    return {then.a * a + then.c * b,
            then.b * a + then.d * b,
            then.a * c + then.c * d,
            then.b * c + then.d * d,
            then.a * tx + then.c * ty + then.tx,
            then.b * tx + then.d * ty + then.ty};
  }
  Matrix inverted() const {
    double det = a * d - b * c;
    // A zero scale flattens the plane and cannot be undone; this result sends every point to (-tx,
    // -ty) instead of dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset has to pass through the inverted linear part: scale 2 with tx = 10 inverts to
    // scale 0.5 with tx = -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of the transformed rectangle.
  Rectangle apply(const Rectangle& r) const {
    if (r.isEmpty()) return {};
    // Rotation or mirroring can make any corner the extreme one, so all four are compared.
    Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}),
                  apply(Point{r.x, r.bottom()}), apply(Point{r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x), t = std::min(t, q.y);
      rr = std::max(rr, q.x), bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
  bool isAxisAligned() const { return b == 0 && c == 0; }
  bool operator==(const Matrix&) const = default;
};

}  // namespace platform
