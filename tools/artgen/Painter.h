#pragma once

#include <initializer_list>
#include <utility>

#include <cairo.h>

#include "Color.h"
#include "Rng.h"

namespace artgen {

// Drawing helpers over one cairo context: shapes as paths, soft light, skies and land.
// Path helpers only add to the current path; the caller fills or strokes.
class Painter {
 public:
  using Stops = std::initializer_list<std::pair<double, Color>>;

  explicit Painter(cairo_t* cr) : _cr(cr) {}
  cairo_t* cr() const { return _cr; }

  // --- paths
  void ellipse(double cx, double cy, double rx, double ry);
  void roundedRect(double x, double y, double w, double h, double r);
  void star(double cx, double cy, double rOuter, double rInner, int points, double rotation);
  // A heart of width `size`, centred on (cx, cy), point downwards.
  void heart(double cx, double cy, double size);
  // A leaf, petal or feather from (x, y) along `angle` (radians, 0 = right, y down); `bend`
  // curves it sideways as a fraction of its width.
  void leaf(double x, double y, double angle, double length, double width, double bend = 0);
  // Ridge of summed sines across [x0, x1], closed down to `bottom`.
  void ridge(double x0, double x1, double baseY, double amp, double bottom, double phase,
             double freq = 1.0);

  // --- sources and fills
  void linear(double x0, double y0, double x1, double y1, Stops stops);
  void radial(double cx, double cy, double r0, double r1, Stops stops);
  void fillLinear(double x0, double y0, double x1, double y1, Stops stops);
  void fillRadial(double cx, double cy, double r0, double r1, Stops stops);
  void fill(const Color& c) {
    c.use(_cr);
    cairo_fill(_cr);
  }
  void stroke(const Color& c, double width);

  // --- light
  // A soft round glow falling off to nothing at radius r.
  void glow(double cx, double cy, double r, const Color& c, double strength = 1.0);
  // Light rays fanning out from (cx, cy) between radii r0 and r1; `spread` is the angular
  // width of each ray in radians.
  void rays(double cx, double cy, int count, double r0, double r1, double spread, const Color& c,
            double alpha, double rotation, double arcFrom = 0, double arcTo = 6.283185307179586);
  // A four-pointed sparkle with a little glow.
  void sparkle(double cx, double cy, double r, const Color& c, double alpha = 1.0);
  void starfield(double x, double y, double w, double h, int count, Rng& rng, const Color& c,
                 double maxR, double alpha = 1.0);

  // --- scenery
  void cloud(double cx, double cy, double w, double h, Rng& rng, const Color& top,
             const Color& bottom);
  void vignette(double x, double y, double w, double h, double strength);

 private:
  cairo_t* _cr;
};

}  // namespace artgen
