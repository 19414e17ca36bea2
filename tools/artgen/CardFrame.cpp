/*
 * Paints the parts that card faces share, in fixed 640 x 960 units on the caller's cairo context,
 * and keeps no state of its own. Helpers such as windowPath, emblem and scroll only add to the
 * current path; the draw methods then fill or stroke it, often in gold from goldSource or
 * gildPath. Order matters: drawBase covers the whole card and so comes first, drawBorder goes over
 * the illustration, and drawMedallion follows because it sits on the window's rim.
 */
#include "CardFrame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Painter.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets a banded gold gradient along the given line as the source. Small ornaments pass their own
// box, so the whole run of dark and light falls inside them.
void goldSource(cairo_t* cr, double x0, double y0, double x1, double y1) {
  Painter p(cr);
  p.linear(x0, y0, x1, y1,
           {{0, CardFrame::goldDark()},
            {0.22, CardFrame::gold()},
            {0.42, CardFrame::goldLight()},
            {0.6, CardFrame::gold()},
            {0.8, CardFrame::goldDark().lighter(0.25)},
            {1, CardFrame::gold()}});
}

void diamond(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_move_to(cr, cx, cy - ry);
  cairo_line_to(cr, cx + rx, cy);
  cairo_line_to(cr, cx, cy + ry);
  cairo_line_to(cr, cx - rx, cy);
  cairo_close_path(cr);
}

// A curl of ornament: a spiral arm ending in a dot, mirrored by `dir`.
void scroll(cairo_t* cr, double x, double y, double dir, double s) {
  // Adds an open curve only; drawBorder strokes it and paints the dot. In the left corner, from
  // (74, 64) with s = 34, the arm rises to (102.9, 31.7) and curls back to (94.4, 45.3).
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + dir * s * 0.9, y - s * 0.1, x + dir * s * 1.25, y - s * 0.75,
                 x + dir * s * 0.85, y - s * 0.95);
  cairo_curve_to(cr, x + dir * s * 0.55, y - s * 1.1, x + dir * s * 0.35, y - s * 0.7,
                 x + dir * s * 0.6, y - s * 0.55);
}

}  // namespace

// Four runs of eleven numbers. Anything else, 0 and 45 included, gets kNone, for which emblem
// still draws a star.
CardFrame::Suit CardFrame::suitOf(int number) {
  if (number >= 1 && number <= 11) return Suit::kLight;
  if (number >= 12 && number <= 22) return Suit::kHeart;
  if (number >= 23 && number <= 33) return Suit::kEarth;
  if (number >= 34 && number <= 44) return Suit::kRadiance;
  return Suit::kNone;
}

// A positive inset shrinks the window and a negative one widens it, while the arch keeps springing
// from kArchSpring. Inset 0 gives half an ellipse with radii 280 and 160, inset -7 one with 287
// and 167. The inset must stay below 160, where the height reaches zero and the scale becomes
// invalid.
void CardFrame::windowPath(cairo_t* cr, double inset) {
  const double x0 = kWinX + inset, x1 = kWinX + kWinW - inset;
  const double top = kWinY + inset, bottom = kWinBottom - inset;
  const double cx = (x0 + x1) / 2, rx = (x1 - x0) / 2, ry = kArchSpring - top;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, bottom);
  cairo_line_to(cr, x0, kArchSpring);
  cairo_save(cr);
  cairo_translate(cr, cx, kArchSpring);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
  // Points are fixed in place as they are added, so undoing the scale here keeps the arch and lets
  // later strokes have an even width.
  cairo_restore(cr);
  cairo_line_to(cr, x1, bottom);
  cairo_close_path(cr);
}

void CardFrame::drawBase(cairo_t* cr, const Palette& pal) {
  Painter p(cr);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  p.fillRadial(kWidth / 2, kHeight * 0.45, 60, kHeight * 0.75,
               {{0, pal.cartouche.lighter(0.05)}, {1, pal.shadow}});
  // A fine lattice of dots on the mat, like tooled leather.
  for (double y = 18; y < kHeight; y += 16) {
    // Row 18 gives 18 / 16 = 1, odd, and starts at 26; row 34 gives 2 and starts at 18, so the
    // rows are staggered.
    for (double x = 18 + (static_cast<int>(y / 16) % 2) * 8; x < kWidth; x += 16) {
      gold().use(cr, 0.07);
      cairo_arc(cr, x, y, 1.1, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
}

// Strokes one path three times, each narrower: width 5 gives 7.5, 5 and 1.4 units, and the core is
// at least 0.6. The last stroke clears the path, so a caller that needs the outline again must
// rebuild it. Join, cap, line width and source stay changed on the context.
void CardFrame::gildPath(cairo_t* cr, double width) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color::hex(0x000000, 0.55).use(cr);
  cairo_set_line_width(cr, width + 2.5);
  cairo_stroke_preserve(cr);
  goldSource(cr, 0, 0, kWidth, kHeight);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  goldLight().use(cr, 0.55);
  cairo_set_line_width(cr, std::max(0.6, width * 0.28));
  cairo_stroke(cr);
}

void CardFrame::drawBorder(cairo_t* cr, const Palette& pal) {
  Painter p(cr);
  // Outer border: a heavy gilded line and a hairline inside it.
  p.roundedRect(11, 11, kWidth - 22, kHeight - 22, 24);
  gildPath(cr, 5);
  p.roundedRect(21, 21, kWidth - 42, kHeight - 42, 16);
  gold().use(cr, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  // The window: a shadow falling inwards, then a double rim.
  cairo_save(cr);
  windowPath(cr);
  cairo_clip(cr);
  // Each stroke straddles the outline and the clip leaves its inner half, from 12 units down to
  // 1.5. All eight overlap next to the rim, for about 39 percent black; only the widest reaches
  // the innermost band, for 6 percent.
  for (int i = 8; i >= 1; --i) {
    windowPath(cr);
    Color::hex(0x000000, 0.06).use(cr);
    cairo_set_line_width(cr, i * 3.0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  windowPath(cr, -7);
  gold().use(cr, 0.75);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  windowPath(cr);
  gildPath(cr, 4);
  // Beads along the outer rim's straight sides.
  for (double y = kArchSpring + 20; y < kWinBottom - 10; y += 28) {
    for (double x : {kWinX - 7.0, kWinX + kWinW + 7.0}) {
      diamond(cr, x, y, 2.6, 4.2);
      gold().use(cr, 0.9);
      cairo_fill(cr);
    }
  }

  // Spandrels above the arch: a rosette and scrolls in each upper corner.
  for (int side = 0; side < 2; ++side) {
    const double dir = side == 0 ? 1 : -1;
    const double cx = side == 0 ? 58 : kWidth - 58;
    const double cy = 62;
    p.glow(cx, cy, 26, pal.light, 0.25);
    p.star(cx, cy, 13, 5, 8, 0);
    goldSource(cr, cx - 13, cy - 13, cx + 13, cy + 13);
    cairo_fill_preserve(cr);
    goldDark().use(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 3.2, 0, 2 * kPi);
    pal.cartouche.use(cr);
    cairo_fill(cr);
    scroll(cr, cx + dir * 16, cy + 2, dir, 34);
    cairo_move_to(cr, cx, cy + 16);
    cairo_curve_to(cr, cx + dir * 0.0, cy + 50, cx + dir * 8, cy + 70, cx + dir * -2, cy + 96);
    gildPath(cr, 1.8);
    cairo_arc(cr, cx + dir * 42, cy - 20, 2.4, 0, 2 * kPi);
    // cairo links this arc to the one before with a straight line. Filling closes back along the
    // same line, so it encloses nothing; a stroke would show it.
    cairo_arc(cr, cx - dir * 2, cy + 100, 2.4, 0, 2 * kPi);
    gold().use(cr);
    cairo_fill(cr);
  }

  // Small diamonds in the lower corners, beside the cartouche.
  for (double x : {30.0, kWidth - 30.0}) {
    diamond(cr, x, 930, 5, 8);
    goldSource(cr, x - 5, 922, x + 5, 938);
    cairo_fill(cr);
  }
}

// Adds the suit's outline without painting it; the caller sets the source and fills.
void CardFrame::emblem(cairo_t* cr, Suit suit, double cx, double cy, double r) {
  Painter p(cr);
  switch (suit) {
    case Suit::kLight:
      p.star(cx, cy, r, r * 0.38, 4, 0);
      p.star(cx, cy, r * 0.62, r * 0.26, 4, kPi / 4);
      break;
    case Suit::kHeart:
      p.heart(cx, cy + r * 0.08, r * 1.75);
      break;
    case Suit::kEarth:
      p.leaf(cx - r * 0.15, cy + r * 0.85, -kPi / 2 + 0.5, r * 1.8, r * 0.95, 0.08);
      p.leaf(cx - r * 0.15, cy + r * 0.85, -kPi / 2 - 0.6, r * 1.25, r * 0.7, -0.08);
      break;
    case Suit::kRadiance:
      p.star(cx, cy, r, r * 0.62, 12, 0);
      break;
    case Suit::kNone:
      p.star(cx, cy, r, r * 0.45, 8, 0);
      break;
  }
}

void CardFrame::drawMedallion(cairo_t* cr, const Palette& pal, Suit suit) {
  Painter p(cr);
  const double cx = kWidth / 2, cy = kWinY + 2, r = 27;
  p.glow(cx, cy, r * 2.4, pal.light, 0.35);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  p.fillRadial(cx, cy - r * 0.3, 2, r,
               {{0, pal.cartouche.lighter(0.3)}, {1, pal.cartouche.darker(0.3)}});
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  gildPath(cr, 3.2);
  cairo_arc(cr, cx, cy, r - 5, 0, 2 * kPi);
  gold().use(cr, 0.6);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  emblem(cr, suit, cx, cy, r * 0.58);
  goldSource(cr, cx - r, cy - r, cx + r, cy + r);
  cairo_fill(cr);
}

// The usual plaque leaves 640 - 2 * (40 + 26) = 508 units for the letters, the widest 640 - 2 *
// (36 + 28) = 512. Take a title with 20 gaps. A natural width of 538 is 30 over, so tracking drops
// from 1.5 to 0 and it fits. At 570 tracking stops at -1.5, which leaves 510, and the plaque's end
// moves to (640 - 510) / 2 - 28 = 37. At 573 the width is still 513, and fits is false.
CardFrame::Title CardFrame::fitTitle(const Font& font, const std::string& title) {
  Title t;
  const double room = kWidth - 2 * (kPlaqueX0 + kTitleMargin);
  const double widest = kWidth - 2 * (kWidestPlaqueX0 + kWidePlaqueMargin);
  // Letters closer together, as far as the face allows and as much as the title needs.
  const double gaps =
      std::max(1.0, font.measure(title, t.size, 1) - font.measure(title, t.size, 0));
  const double natural = font.measure(title, t.size, kTitleTracking);
  if (natural > room) {
    // One unit of tracking widens the title by its number of gaps. The floor of 1 on that number
    // prevents a division by zero for a single letter.
    t.tracking = std::max(kTightestTracking, kTitleTracking - (natural - room) / gaps);
  }
  t.width = font.measure(title, t.size, t.tracking);
  if (t.width > room) {
    // Then a wider plaque, up to the window's outer rim.
    const double x0 = (kWidth - t.width) / 2 - kWidePlaqueMargin;
    t.plaqueX0 = std::max(kWidestPlaqueX0, std::min(kPlaqueX0, x0));
    if (t.width > widest) {
      t.tracking = std::max(kTightestTracking, t.tracking - (t.width - widest) / gaps);
      t.width = font.measure(title, t.size, t.tracking);
    }
  }
  t.fits = t.width <= widest + 1e-6;
  return t;
}

bool CardFrame::drawCartouche(cairo_t* cr, const Palette& pal, const FontLibrary& fonts,
                              const std::string& title) {
  Painter p(cr);
  const Font& font = fonts.title();
  const Title fit = fitTitle(font, title);
  // Nothing has been painted yet, so a refused title leaves the card as it was.
  if (!fit.fits) return false;
  const double x0 = fit.plaqueX0, x1 = kWidth - fit.plaqueX0, top = 810, bottom = 918;
  const double mid = (top + bottom) / 2, notch = 22;
  // A positive argument moves the outline inwards, a negative one outwards. The side points lie 8
  // units beyond x0 and x1 and move 1.4 times as far: with x0 = 40 the left one is at 32 for
  // plaque(0) and 41.8 for plaque(7).
  auto plaque = [&](double in) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0 + notch + in, top + in);
    cairo_line_to(cr, x1 - notch - in, top + in);
    cairo_curve_to(cr, x1 - notch * 0.4 - in, top + in, x1 - in * 0.6, mid - 22, x1 + 8 - in * 1.4,
                   mid);
    cairo_curve_to(cr, x1 - in * 0.6, mid + 22, x1 - notch * 0.4 - in, bottom - in, x1 - notch - in,
                   bottom - in);
    cairo_line_to(cr, x0 + notch + in, bottom - in);
    cairo_curve_to(cr, x0 + notch * 0.4 + in, bottom - in, x0 + in * 0.6, mid + 22,
                   x0 - 8 + in * 1.4, mid);
    cairo_curve_to(cr, x0 + in * 0.6, mid - 22, x0 + notch * 0.4 + in, top + in, x0 + notch + in,
                   top + in);
    cairo_close_path(cr);
  };
  // Drop shadow, body, rims.
  cairo_save(cr);
  cairo_translate(cr, 0, 4);
  plaque(-2);
  Color::hex(0x000000, 0.45).use(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  plaque(0);
  p.fillLinear(
      0, top, 0, bottom,
      {{0, pal.cartouche.lighter(0.22)}, {0.45, pal.cartouche}, {1, pal.cartouche.darker(0.35)}});
  plaque(0);
  gildPath(cr, 3.5);
  plaque(7);
  gold().use(cr, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double x : {x0 + 6.0, x1 - 6.0}) {
    diamond(cr, x, mid, 4.5, 7);
    gold().use(cr);
    cairo_fill(cr);
  }

  const double baseline = mid + fit.size * 0.36;
  cairo_save(cr);
  cairo_translate(cr, 0, 2.5);
  // Size and tracking must be the ones fitTitle measured, or the letters could overrun the plaque.
  font.path(cr, title, kWidth / 2, baseline, fit.size, fit.tracking, 0.5);
  Color::hex(0x000000, 0.6).use(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  font.path(cr, title, kWidth / 2, baseline, fit.size, fit.tracking, 0.5);
  p.linear(0, baseline - fit.size * 0.75, 0, baseline + fit.size * 0.1,
           {{0, pal.ink.lighter(0.5)}, {0.55, pal.ink}, {1, pal.ink.darker(0.22)}});
  cairo_fill(cr);
  return true;
}

}  // namespace artgen
