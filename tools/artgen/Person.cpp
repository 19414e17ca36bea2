/*
 * Paints a robed figure from back to front, with nearly every measure a fraction of its height,
 * taken from the centre of the head. draw() lays down feet, robe, head, arms and hands in that
 * order, each covering part of what came before. The arms and hands both get their positions from
 * elbow(), which bends a two-part arm towards the target, so a hand sits at the end of its sleeve
 * even when the target is out of reach.
 */
#include "Person.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUpperArm = 0.165, kForearm = 0.16;
// An arm may stretch this much past its length before the hand stops short of its target.
constexpr double kStretch = 1.12;

}  // namespace

Person::Point Person::shoulder(double side) const {
  return {x + side * shoulderHalfWidth() * 0.82, shoulderY() + height * 0.025};
}

// Returns the elbow and writes the hand's final position to *hand. side must be -1 or 1, because
// it is both a choice of hand and a factor that mirrors the offsets.
Person::Point Person::elbow(double side, Point* hand) const {
  const Point sh = shoulder(side);
  const std::optional<Point>& target = side < 0 ? leftHand : rightHand;
  *hand =
      target ? *target : Point{x + side * shoulderHalfWidth() * 1.08, shoulderY() + height * 0.33};
  double a = kUpperArm * height, b = kForearm * height;
  double dx = hand->x - sh.x, dy = hand->y - sh.y, d = std::hypot(dx, dy);
  // Stops just short of a straight arm so that a slight bend remains. At height 100 the arm
  // reaches 32.3: a target 35 away lengthens both parts by about 8 percent and is met, while one
  // 40 away hits the 12 percent limit and the hand stops at 36.2 on the same line.
  if (d > (a + b) * 0.995) {
    const double k = std::min(kStretch, d / ((a + b) * 0.995));
    a *= k;
    b *= k;
    if (d > (a + b) * 0.995) {
      const double cut = (a + b) * 0.995 / d;
      hand->x = sh.x + dx * cut;
      hand->y = sh.y + dy * cut;
      dx *= cut;
      dy *= cut;
      d = (a + b) * 0.995;
    }
  }
  // A target almost on the shoulder is closer than the two parts can fold. Raising d keeps the
  // triangle possible and avoids dividing by zero below; the hand itself stays on its target.
  d = std::max(d, std::abs(a - b) + 1e-3);
  const double base = std::atan2(dy, dx);
  // Law of cosines for the angle at the shoulder between the upper arm and the line to the hand.
  // At height 100 with the hand 30 away it is about 22 degrees. The clamp guards acos() against
  // rounding.
  const double bend = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0));
  // Of the two ways the arm can bend, the elbow goes out from the body.
  const Point e1{sh.x + a * std::cos(base + bend), sh.y + a * std::sin(base + bend)};
  const Point e2{sh.x + a * std::cos(base - bend), sh.y + a * std::sin(base - bend)};
  // Multiplying by side makes "further out" the larger number for both arms.
  return side * (e1.x - x) > side * (e2.x - x) ? e1 : e2;
}

Person::Point Person::handAt(double side) const {
  Point hand;
  elbow(side, &hand);
  return hand;
}

void Person::arm(Scene& s, double side) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const Point sh = shoulder(side);
  Point hand;
  const Point el = elbow(side, &hand);
  const double wU = height * 0.06, wF = bareForearms ? height * 0.036 : height * 0.048;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The rim first, so the sleeve stands out from the robe behind it.
  cairo_move_to(cr, sh.x, sh.y);
  cairo_line_to(cr, el.x, el.y);
  p.stroke(rim.withAlpha(rimAlpha * 0.8), wU + 2.5);
  cairo_move_to(cr, el.x, el.y);
  cairo_line_to(cr, hand.x, hand.y);
  p.stroke(rim.withAlpha(rimAlpha * 0.8), wF + 2.5);
  // Both rim strokes are down before either sleeve stroke; otherwise the forearm's rim would draw
  // a line across the upper arm at the elbow.
  cairo_move_to(cr, sh.x, sh.y);
  cairo_line_to(cr, el.x, el.y);
  p.stroke(robe.lighter(0.06), wU);
  cairo_move_to(cr, el.x, el.y);
  cairo_line_to(cr, hand.x, hand.y);
  p.stroke(bareForearms ? skin.darker(0.05) : robe.lighter(0.06), wF);
  if (bareForearms) {
    // The rolled-up sleeve at the elbow.
    cairo_arc(cr, el.x, el.y, wU * 0.55, 0, 2 * kPi);
    p.fill(robe.lighter(0.12));
  }
}

// With handsLater set, the scene calls this itself after painting whatever belongs between body
// and hands. The square root softens the effect of headScale: 1.44 gives hands only 1.2 times as
// large.
void Person::drawHands(Scene& s) const {
  for (double side : {-1.0, 1.0}) {
    const Point h = handAt(side);
    const double r = height * 0.027 * std::sqrt(headScale);
    cairo_arc(s.cr, h.x, h.y, r + 1.2, 0, 2 * kPi);
    s.p.fill(rim.withAlpha(rimAlpha * 0.7));
    cairo_arc(s.cr, h.x, h.y, r, 0, 2 * kPi);
    s.p.fillRadial(h.x - r * 0.3, h.y - r * 0.3, 0, r * 1.2,
                   {{0, skin.lighter(0.15)}, {1, skin.darker(0.12)}});
  }
}

// Runs after the robe, so the neck can reach slightly over the neckline, and the head then hides
// the neck's upper end.
void Person::head(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double r = headRadius();
  // Neck.
  cairo_rectangle(cr, x - r * 0.32, y + r * 0.6, r * 0.64, shoulderY() - y - r * 0.5);
  p.fill(skin.darker(0.2));
  const Color hairLit = hair.lighter(0.18);
  if (back) {
    p.ellipse(x, y, r * 1.04, r * 1.04);
    p.fillRadial(x - r * 0.3, y - r * 0.4, 0, r * 1.3, {{0, hairLit}, {1, hair.darker(0.2)}});
  } else {
    // The hair is wider than the face and set higher, so about a third of r shows at the crown and
    // a narrower band at each side once the face is painted over it.
    p.ellipse(x, y - r * 0.16, r * 1.06, r * 0.94);
    p.fillRadial(x - r * 0.3, y - r * 0.5, 0, r * 1.3, {{0, hairLit}, {1, hair.darker(0.15)}});
    p.ellipse(x, y + r * 0.12, r * 0.84, r * 0.88);
    p.fillRadial(x - r * 0.25, y - r * 0.1, 0, r * 1.1,
                 {{0, skin.lighter(0.12)}, {1, skin.darker(0.1)}});
    // A fringe, closed eyes and a little colour in the cheeks: enough for a face at card size
    // that stays quiet at thumbnail size.
    cairo_move_to(cr, x - r * 0.86, y - r * 0.02);
    cairo_curve_to(cr, x - r * 0.6, y - r * 0.55, x + r * 0.4, y - r * 0.6, x + r * 0.86,
                   y - r * 0.1);
    cairo_curve_to(cr, x + r * 0.5, y - r * 0.85, x - r * 0.6, y - r * 0.85, x - r * 0.86,
                   y - r * 0.02);
    p.fill(hair);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + side * r * 0.36, y + r * 0.12, r * 0.17, 0.15 * kPi, 0.85 * kPi);
      // The lower limit keeps the eyes visible on small figures: at height 100 with normal head
      // size, r * 0.09 would be only about 0.6.
      p.stroke(hair.darker(0.35).withAlpha(0.75), std::max(0.9, r * 0.09));
      p.glow(x + side * r * 0.5, y + r * 0.45, r * 0.3, Color::hex(0xf08a8a), 0.35);
    }
  }
  if (hairStyle == Hair::kBun) {
    cairo_arc(cr, x, y - r * 1.0, r * 0.42, 0, 2 * kPi);
    p.fillRadial(x - r * 0.1, y - r * 1.15, 0, r * 0.5, {{0, hairLit}, {1, hair.darker(0.2)}});
  }
  cairo_arc(cr, x, y, r * 1.05, 0, 2 * kPi);
  p.stroke(rim.withAlpha(rimAlpha * 0.6), 1.1);
}

void Person::draw(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double H = height, r = headRadius();
  const double sy = shoulderY(), sw = shoulderHalfWidth();
  const double feet = feetY();
  // The waist is measured from the top of the head and the hem from the feet. With y = 0, height
  // 100 and headScale 1, the waist is at 39.2, the hem at 91.2 and the feet at 93.2.
  const double wy = y - r + H * 0.46, ww = H * 0.08;
  const double hy = feet - H * 0.02, hw = H * 0.15 * flare;
  // Long hair falls behind the shoulders when the face is towards us.
  auto longHair = [&] {
    cairo_move_to(cr, x - r * 1.05, y - r * 0.1);
    cairo_curve_to(cr, x - r * 1.2, y + r * 1.2, x - r * 1.2, sy + H * 0.08, x - r * 0.95,
                   sy + H * 0.12);
    cairo_line_to(cr, x + r * 0.95, sy + H * 0.12);
    cairo_curve_to(cr, x + r * 1.2, sy + H * 0.08, x + r * 1.2, y + r * 1.2, x + r * 1.05,
                   y - r * 0.1);
    cairo_close_path(cr);
    p.fillLinear(0, y, 0, sy + H * 0.12, {{0, hair.lighter(0.1)}, {1, hair.darker(0.2)}});
  };
  if (hairStyle == Hair::kLong && !back) longHair();
  // Feet peeping under the hem.
  for (double side : {-1.0, 1.0}) {
    p.ellipse(x + side * hw * 0.32, hy + H * 0.004, H * 0.032, H * 0.015);
    p.fill(robe.darker(0.55));
  }
  // Kept as a lambda because stroking clears the path, and the same outline is needed again for
  // the fill.
  auto robePath = [&] {
    cairo_move_to(cr, x - H * 0.03, sy - H * 0.012);
    cairo_curve_to(cr, x - sw * 0.6, sy - H * 0.008, x - sw * 0.95, sy, x - sw, sy + H * 0.035);
    cairo_curve_to(cr, x - sw * 1.06, sy + H * 0.13, x - ww * 1.12, wy - H * 0.1, x - ww * 1.15,
                   wy);
    cairo_curve_to(cr, x - ww * 1.2, wy + H * 0.2, x - hw * 0.9, hy - H * 0.15, x - hw, hy);
    cairo_curve_to(cr, x - hw * 0.4, hy + H * 0.022, x + hw * 0.4, hy + H * 0.022, x + hw, hy);
    cairo_curve_to(cr, x + hw * 0.9, hy - H * 0.15, x + ww * 1.2, wy + H * 0.2, x + ww * 1.15, wy);
    cairo_curve_to(cr, x + ww * 1.12, wy - H * 0.1, x + sw * 1.06, sy + H * 0.13, x + sw,
                   sy + H * 0.035);
    cairo_curve_to(cr, x + sw * 0.95, sy, x + sw * 0.6, sy - H * 0.008, x + H * 0.03,
                   sy - H * 0.012);
    cairo_close_path(cr);
  };
  robePath();
  // The stroke is centred on the outline, and the robe then covers its inner half, leaving 1.5
  // units of rim outside.
  p.stroke(rim.withAlpha(rimAlpha), 3);
  robePath();
  p.fillLinear(0, sy, 0, hy, {{0, robe.lighter(0.14)}, {0.5, robe}, {1, robe.darker(0.22)}});
  // Folds falling from the waist.
  for (double dx : {-0.5, 0.05, 0.55}) {
    // Each fold keeps its relative place while the robe widens, so the lines fan out with the
    // flare.
    cairo_move_to(cr, x + ww * dx, wy + H * 0.04);
    cairo_curve_to(cr, x + ww * dx * 1.2, wy + H * 0.2, x + hw * dx * 0.9, hy - H * 0.15,
                   x + hw * dx * 1.1, hy - H * 0.01);
    p.stroke(robe.darker(0.3).withAlpha(0.35), std::max(1.0, H * 0.01));
  }
  // A girdle at the waist.
  cairo_move_to(cr, x - ww * 1.12, wy - H * 0.01);
  cairo_curve_to(cr, x - ww * 0.4, wy + H * 0.015, x + ww * 0.4, wy + H * 0.015, x + ww * 1.12,
                 wy - H * 0.01);
  p.stroke(robe.darker(0.35).withAlpha(0.6), std::max(1.0, H * 0.014));
  head(s);
  // From behind, the hair hangs over the robe and neck, so it has to follow both.
  if (hairStyle == Hair::kLong && back) longHair();
  for (double side : {-1.0, 1.0}) arm(s, side);
  // Hands come after both arms, so one that reaches across the body isn't covered by the other
  // sleeve.
  if (!handsLater) drawHands(s);
}

}  // namespace artgen
