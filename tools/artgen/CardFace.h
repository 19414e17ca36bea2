#pragma once

#include <string>

#include <cairo.h>

#include "CardDescription.h"
#include "FontLibrary.h"
#include "Palette.h"

namespace artgen {

// Paints one card face: the sky its description asks for, its motifs, then the shared frame
// and the lettered title.
class CardFace {
 public:
  explicit CardFace(const FontLibrary& fonts) : _fonts(fonts) {}

  // A 640 x 960 RGB surface. Unknown motif keywords are reported in `warning`.
  cairo_surface_t* render(const CardDescription& desc, const std::string& title,
                          const std::string& templateName, std::string* warning) const;

 private:
  const FontLibrary& _fonts;
};

}  // namespace artgen
