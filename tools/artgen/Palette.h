#pragma once

#include <string>

#include "Color.h"

namespace artgen {

// The colours of one card template. Skies run from skyTop down to horizon; ground layers go
// from far (light, hazy) to near (dark).
struct Palette {
  Color skyTop, skyMid, skyLow, horizon;
  Color light;      // the light source: sun, moon, halo
  Color accent;     // main colour of the motif
  Color accent2;    // second colour of the motif
  Color highlight;  // near white, tinted
  Color shadow;     // near black, tinted
  Color groundFar, groundMid, groundNear;
  Color cartouche;  // fill of the title plaque
  Color ink;        // the title lettering

  // Red, Blue, Green, Yellow or Purple; anything else gets the Purple palette.
  static Palette forTemplate(const std::string& name);
};

}  // namespace artgen
