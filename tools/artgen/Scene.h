#pragma once

#include <string>

#include <cairo.h>

#include "CardDescription.h"
#include "Painter.h"
#include "Palette.h"
#include "Rng.h"

namespace artgen {

// What a motif draws with: the illustration window of a card face, its palette, the card's
// description and the scene's shared light and horizon.
struct Scene {
  cairo_t* cr;
  Painter& p;
  const Palette& pal;
  Rng& rng;
  const CardDescription& desc;
  double x, y, w, h;      // the illustration window
  double horizon;         // y of the horizon line
  double lightX, lightY;  // the main light source

  double X(double f) const { return x + f * w; }
  double Y(double f) const { return y + f * h; }
  // A motif's own parameter "<motif>.<key>".
  double arg(const char* motif, const char* key, double fallback) const {
    return desc.num(std::string(motif) + "." + key, fallback);
  }
  void argPair(const char* motif, const char* key, double* a, double* b) const {
    desc.pair(std::string(motif) + "." + key, a, b);
  }
  std::string argText(const char* motif, const char* key, const std::string& fallback) const {
    return desc.text(std::string(motif) + "." + key, fallback);
  }
};

}  // namespace artgen
