#pragma once

#include <cairo.h>

#include "FontLibrary.h"

namespace artgen {

// Everything drawn that is not a card face: the back, the screens' backgrounds, the reading
// slot, the journal panel, buttons, the splash and the title screen. The caller owns every
// surface returned.
class ScreenArt {
 public:
  explicit ScreenArt(const FontLibrary& fonts) : _fonts(fonts) {}

  cairo_surface_t* cardBack() const;
  // The back at 213 x 320, darkened: a card already taken.
  cairo_surface_t* cardBackDimmed(cairo_surface_t* back) const;
  cairo_surface_t* background() const;
  cairo_surface_t* cardSlot() const;
  cairo_surface_t* journalEntryBackground() const;
  cairo_surface_t* button(int width, int height, bool pressed) const;
  cairo_surface_t* splash() const;
  cairo_surface_t* titleScreen() const;

 private:
  // The quiet night sky every screen shares, over the whole of `w` x `h`.
  void paintCelestial(cairo_t* cr, double w, double h, unsigned seed, double stars) const;

  const FontLibrary& _fonts;
};

}  // namespace artgen
