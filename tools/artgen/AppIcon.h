#pragma once

#include <string>

#include <cairo.h>

namespace artgen {

// The application's icon: the card back's gold mandala on its night sky, in a rounded square.
// Drawn on a square of any size, so that small sizes are drawn, not shrunk: below 48 pixels
// the fine rays and dots give way to the rings and the star, which stay legible.
class AppIcon {
 public:
  // The sizes of the hicolor theme written as PNG.
  static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

  static void draw(cairo_t* cr, double size);
  // A new ARGB surface of `size` x `size`; the caller owns it.
  static cairo_surface_t* picture(int size);
  static bool writeSvg(const std::string& path, std::string* error);
};

}  // namespace artgen
