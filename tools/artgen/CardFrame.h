#pragma once

#include <string>

#include <cairo.h>

#include "Color.h"
#include "FontLibrary.h"
#include "Palette.h"

namespace artgen {

// The frame every face shares: a gilded border, an arched illustration window, a medallion
// with the suit's emblem and a title cartouche. Sizes are for a 640 x 960 card.
class CardFrame {
 public:
  static constexpr double kWidth = 640, kHeight = 960;
  static constexpr double kWinX = 40, kWinY = 46, kWinW = 560, kWinBottom = 792;
  static constexpr double kArchSpring = 206;  // where the arch starts to curve

  enum class Suit { kLight, kHeart, kEarth, kRadiance, kNone };

  // Every title is lettered at one size on one line, on plaques of one width. A long one
  // gives up the space between its letters, down to letters set closer than usual; only a
  // title that still does not fit widens its plaque, and if even that is not enough, it does
  // not fit, and the face is not drawn.
  static constexpr double kTitleSize = 38;
  static constexpr double kTitleTracking = 1.5, kTightestTracking = -1.5;
  static constexpr double kPlaqueX0 = 40, kWidestPlaqueX0 = 36;  // left ends; plaques are centred
  static constexpr double kTitleMargin = 26, kWidePlaqueMargin = 28;
  struct Title {
    double size = kTitleSize;
    double tracking = kTitleTracking;
    double plaqueX0 = kPlaqueX0;  // the plaque spans plaqueX0 .. kWidth - plaqueX0
    double width = 0;             // of the lettering
    bool fits = true;
  };
  static Title fitTitle(const Font& font, const std::string& title);
  static Suit suitOf(int number);

  static Color gold() { return Color::hex(0xe2bf6a); }
  static Color goldLight() { return Color::hex(0xfff0b8); }
  static Color goldDark() { return Color::hex(0x7a5520); }

  // Adds the illustration window's outline to the path.
  static void windowPath(cairo_t* cr, double inset = 0);
  // The card's ground behind everything.
  static void drawBase(cairo_t* cr, const Palette& pal);
  // Border, window rims and corner ornaments; drawn over the illustration.
  static void drawBorder(cairo_t* cr, const Palette& pal);
  static void drawMedallion(cairo_t* cr, const Palette& pal, Suit suit);
  // False, with nothing lettered, when the title does not fit.
  static bool drawCartouche(cairo_t* cr, const Palette& pal, const FontLibrary& fonts,
                            const std::string& title);
  // A gilded stroke of the current path (kept), with a dark edge and a bright core.
  static void gildPath(cairo_t* cr, double width);
  static void emblem(cairo_t* cr, Suit suit, double cx, double cy, double r);
};

}  // namespace artgen
