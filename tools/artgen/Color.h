/*
 * Colours are plain values: the blending methods return new ones, while use and stop pass the
 * components on to a cairo context or gradient.
 */
#pragma once

#include <cstdint>

#include <cairo.h>

namespace artgen {

// An RGBA colour with components in [0, 1].
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
  }

  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Moves from this colour at t = 0 to `o` at t = 1, alpha included. Nothing is clamped, so t
  // should stay within that range.
  Color mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
  Color darker(double t) const { return mix({0, 0, 0, a}, t); }

  void use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
  // Scales the colour's own alpha rather than replacing it.
  void use(cairo_t* cr, double alpha) const { cairo_set_source_rgba(cr, r, g, b, a * alpha); }
  void stop(cairo_pattern_t* p, double offset) const {
    cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a);
  }
  void stop(cairo_pattern_t* p, double offset, double alpha) const {
    cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a * alpha);
  }
};

}  // namespace artgen
