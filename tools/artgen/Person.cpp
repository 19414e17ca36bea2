/*
 * Paints a clothed human figure in cairo, from behind or in front, as opaque layers laid from the
 * farthest to the nearest. draw() sets the order: wings, halo, the hair or hood behind, the body,
 * the head and at last the arms, which a caller can hold back and add later. Sizes are fractions
 * of the figure's height or of its head radius, so the figure scales as a whole. Paths are built
 * on the scene's cairo context and then filled or stroked through its Painter, so both must share
 * one context. Where an arm or a hand lies is worked out afresh by one elbow routine each time,
 * which keeps sleeve, wrist and palm aligned.
 */
#include "Person.h"

#include <algorithm>
#include <cmath>

#include "Motifs.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Fractions of the figure's height. Together they give a reach of 0.325 of it before any
// stretching, 32.5 for a figure 100 high.
constexpr double kUpperArm = 0.165, kForearm = 0.16;
// An arm may stretch this much past its length before the hand stops short of its target.
constexpr double kStretch = 1.12;
const Color kEyes = Color::hex(0x3a2820);
const Color kLips = Color::hex(0xb85a5e);

struct Vec {
  double x, y;
};

// Scales a vector to length 1. The floor of 1e-6 avoids a division by zero: two equal points give
// (0, 0), so a limb piece between them loses its straight part and leaves only its round ends.
// arm() meets this case with bare forearms, where cuff and elbow coincide.
Vec unit(double dx, double dy) {
  const double d = std::max(1e-6, std::hypot(dx, dy));
  return {dx / d, dy / d};
}

// A segment of limb from a (half width ha) to b (half width hb), rounded at both ends. The
// pieces of one limb are filled one by one in the same opaque colour, so their overlaps show
// no seam.
void limbPiece(cairo_t* cr, double ax, double ay, double ha, double bx, double by, double hb) {
  const Vec d = unit(bx - ax, by - ay);
  const Vec n{-d.y, d.x};
  cairo_move_to(cr, ax + n.x * ha, ay + n.y * ha);
  cairo_line_to(cr, bx + n.x * hb, by + n.y * hb);
  cairo_line_to(cr, bx - n.x * hb, by - n.y * hb);
  cairo_line_to(cr, ax - n.x * ha, ay - n.y * ha);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, ax, ay, ha, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, bx, by, hb, 0, 2 * kPi);
}

// Fills a tapering quadrilateral and then a disc at each end. The path must be empty on entry, or
// whatever is left on it is filled in this colour too. Each cairo_fill clears the path, so the
// arcs that follow start without a line leading in from an earlier point.
void fillPiece(cairo_t* cr, const Color& c, double ax, double ay, double ha, double bx, double by,
               double hb) {
  // Each sub-path on its own, so that opposite windings never cut holes.
  const Vec d = unit(bx - ax, by - ay);
  const Vec n{-d.y, d.x};
  c.use(cr);
  cairo_move_to(cr, ax + n.x * ha, ay + n.y * ha);
  cairo_line_to(cr, bx + n.x * hb, by + n.y * hb);
  cairo_line_to(cr, bx - n.x * hb, by - n.y * hb);
  cairo_line_to(cr, ax - n.x * ha, ay - n.y * ha);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, ax, ay, ha, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, bx, by, hb, 0, 2 * kPi);
  cairo_fill(cr);
}

}  // namespace

// The joint the arm swings from, set inside the shoulder's outer edge and a little below its line.
// `side` is -1 for the left of the picture and 1 for the right, here and in the other methods that
// take it.
Person::Point Person::shoulder(double side) const {
  return {x + side * shoulderHalfWidth() * 0.8, shoulderY() + height * 0.028};
}

// Solves the arm as a triangle of shoulder, elbow and hand, returning the elbow and writing the
// hand's position to `hand`, which must not be null. Without a target the hand hangs beside the
// body. A target out of reach first stretches both arm parts, then pulls the hand back along the
// line from the shoulder, so the position written can differ from the one asked for.
Person::Point Person::elbow(double side, Point* hand) const {
  const Point sh = shoulder(side);
  const std::optional<Point>& target = side < 0 ? leftHand : rightHand;
  *hand =
      target ? *target : Point{x + side * shoulderHalfWidth() * 1.12, shoulderY() + height * 0.33};
  double a = kUpperArm * height, b = kForearm * height;
  double dx = hand->x - sh.x, dy = hand->y - sh.y, d = std::hypot(dx, dy);
  // The factor 0.995 keeps the arm just short of straight. At height 100 the parts are 16.5 and
  // 16, so the plain reach is 32.34. A target 34 away stretches both by 1.051 and is reached; one
  // 40 away hits the limit of 1.12, reach 36.22, and the hand stops at 0.905 of the way.
  if (d > (a + b) * 0.995) {
    const double k = std::min(kStretch, d / ((a + b) * 0.995));
    a *= k;
    b *= k;
    if (d > (a + b) * 0.995) {
      const double cut = (a + b) * 0.995 / d;
      hand->x = sh.x + dx * cut;
      hand->y = sh.y + dy * cut;
      // The offset and distance shrink along with the hand, because the angles below are computed
      // from them.
      dx *= cut;
      dy *= cut;
      d = (a + b) * 0.995;
    }
  }
  // A hand closer than the difference of the two lengths makes no triangle, and a distance of zero
  // would divide by zero below. Only the distance used for the angle is raised; the hand stays
  // where it is.
  d = std::max(d, std::abs(a - b) + 1e-3);
  const double base = std::atan2(dy, dx);
  // Law of cosines: the angle at the shoulder between the upper arm and the line to the hand. With
  // a = 16.5, b = 16 and d = 20 the cosine is 416.25 / 660 = 0.631, about 51 degrees to either
  // side of that line. The clamp keeps rounding from handing acos a value outside its domain.
  const double bend = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0));
  // Of the two ways the arm can bend, the elbow drops, as a relaxed arm's does; when both lie
  // level it goes out from the body.
  const Point e1{sh.x + a * std::cos(base + bend), sh.y + a * std::sin(base + bend)};
  const Point e2{sh.x + a * std::cos(base - bend), sh.y + a * std::sin(base - bend)};
  // y grows downwards, so the larger y is the lower elbow. It is accepted only if the two differ
  // in height by more than 5% of the upper arm and it lies less than 30% of that length inwards of
  // the shoulder; for a = 16.5 that is 0.825 and 4.95.
  const Point& low = e1.y > e2.y ? e1 : e2;
  // ...but it never folds across the chest.
  if (std::abs(e1.y - e2.y) > a * 0.05 && side * (low.x - sh.x) > -a * 0.3) return low;
  // Otherwise take the elbow farther out from the body's axis on this arm's own side.
  return side * (e1.x - x) > side * (e2.x - x) ? e1 : e2;
}

// Gives the place where the hand is really drawn, after the limit on reach, so an object put there
// meets the palm even when the target was too far away.
Person::Point Person::handAt(double side) const {
  Point hand;
  elbow(side, &hand);
  return hand;
}

// Draws one sleeve and forearm down to the wrist; the palm comes from hand(). Both ask elbow() for
// the joints, so they agree without storing anything.
void Person::arm(Scene& s, double side) const {
  cairo_t* cr = s.cr;
  const Point sh = shoulder(side);
  Point h;
  const Point el = elbow(side, &h);
  const double H = height;
  const Vec d = unit(h.x - el.x, h.y - el.y);
  // Must stay the same formula as L in hand(). The wrist ends 0.42 of this length behind the
  // hand's centre and the palm begins at 0.45, so the palm covers the wrist's end; if the two
  // lengths drift apart, a gap can open.
  const double handLen = H * 0.064 * std::sqrt(headScale);
  // The wrist, behind the middle of the hand.
  const Point wr{h.x - d.x * handLen * 0.42, h.y - d.y * handLen * 0.42};
  // Half widths at shoulder, elbow and wrist. `bulk` thickens the sleeve but leaves the wrist as
  // it is.
  const double hS = H * 0.028 * bulk, hE = H * 0.022 * bulk, hW = H * 0.0125;
  // How far along the forearm the sleeve reaches. At 0 the cuff falls on the elbow, so the skin
  // piece below covers the whole forearm; at 0.74 only the last quarter or so shows skin.
  const double cuffT = bareForearms ? 0.0 : 0.74;
  const Point cuff{el.x + (wr.x - el.x) * cuffT, el.y + (wr.y - el.y) * cuffT};
  const double hC = bareForearms ? hE * 0.9 : H * 0.03;
  const Color sleeve = robe.lighter(0.05);
  const Color edge = robe.darker(0.45).withAlpha(0.9);
  const double o = std::max(1.0, H * 0.004);
  // The outline first, a little wider, then the cloth and the skin over it.
  fillPiece(cr, edge, sh.x, sh.y, hS + o, el.x, el.y, hE + o);
  fillPiece(cr, edge, el.x, el.y, hE + o, cuff.x, cuff.y, hC + o);
  fillPiece(cr, skin.darker(0.35), cuff.x, cuff.y, hW * 1.25 + o, wr.x, wr.y, hW + o);
  // Skin goes on before the sleeve, so the cloth covers its upper end and the wrist seems to come
  // out of the cuff.
  fillPiece(cr, skin.darker(0.06), cuff.x, cuff.y, hW * 1.25, wr.x, wr.y, hW);
  fillPiece(cr, sleeve, sh.x, sh.y, hS, el.x, el.y, hE);
  if (!bareForearms) fillPiece(cr, sleeve, el.x, el.y, hE, cuff.x, cuff.y, hC);
  // The sleeve grows out of the shoulder: no outline where it joins the body.
  cairo_arc(cr, sh.x - side * hS * 0.25, sh.y, hS * 0.95, 0, 2 * kPi);
  s.p.fill(sleeve);
  // The cuff's opening and the crease at the elbow.
  const Vec n{-d.y, d.x};
  if (!bareForearms) {
    cairo_move_to(cr, cuff.x + n.x * hC, cuff.y + n.y * hC);
    cairo_line_to(cr, cuff.x - n.x * hC, cuff.y - n.y * hC);
    s.p.stroke(robe.darker(0.3), std::max(1.0, H * 0.006));
  } else {
    cairo_arc(cr, el.x, el.y, hE * 1.15, 0, 2 * kPi);
    s.p.fill(robe.lighter(0.1));
  }
  // A fold across the upper arm and the shade on its under side.
  const Vec du = unit(el.x - sh.x, el.y - sh.y);
  const Vec nu{-du.y, du.x};
  const double shadeSide = (s.lightX < x ? 1 : -1) * (nu.x * side >= 0 ? 1 : -1);
  cairo_move_to(cr, sh.x + nu.x * hS * 0.5 * shadeSide, sh.y + nu.y * hS * 0.5 * shadeSide);
  cairo_line_to(cr, el.x + nu.x * hE * 0.5 * shadeSide, el.y + nu.y * hE * 0.5 * shadeSide);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  s.p.stroke(robe.darker(0.25).withAlpha(0.35), hE * 0.7);
  // The fold crosses the upper arm 62% of the way down, and its control points sit farther along
  // the arm, so it sags towards the elbow.
  const Point mid{sh.x + (el.x - sh.x) * 0.62, sh.y + (el.y - sh.y) * 0.62};
  cairo_move_to(cr, mid.x + nu.x * hS * 0.8, mid.y + nu.y * hS * 0.8);
  cairo_curve_to(cr, mid.x + du.x * hS * 0.5, mid.y + du.y * hS * 0.5,
                 mid.x + du.x * hS * 0.5, mid.y + du.y * hS * 0.5, mid.x - nu.x * hS * 0.8,
                 mid.y - nu.y * hS * 0.8);
  s.p.stroke(robe.darker(0.3).withAlpha(0.45), std::max(0.8, H * 0.004));
}

// Draws the palm, thumb and finger gaps in a frame tied to the forearm: d points along the
// fingers, n towards the thumb. The hand therefore turns with the arm, and it can be drawn apart
// from it, over something painted in between.
void Person::hand(Scene& s, double side) const {
  cairo_t* cr = s.cr;
  Point h;
  const Point el = elbow(side, &h);
  const double H = height;
  const double L = H * 0.064 * std::sqrt(headScale), W = H * 0.038 * std::sqrt(headScale);
  const Vec d = unit(h.x - el.x, h.y - el.y);
  Vec n{-d.y, d.x};
  // The thumb: towards the body's middle when the arm hangs or is raised, else upwards.
  if (std::abs(d.x) < 0.45) {
    // Flip the normal if it points away from the body's axis.
    if (n.x * (x - h.x) < 0) n = {-n.x, -n.y};
  } else if (n.y > 0) {
    n = {-n.x, -n.y};
  }
  // Maps hand coordinates to the page: u counts hand lengths towards the fingertips, v hand widths
  // towards the thumb, with (0, 0) at the hand's centre. At height 100 and headScale 1, L is 6.4
  // and W 3.8, so at(0.5, 0) lies 3.2 beyond the centre.
  auto at = [&](double u, double v) {
    return Point{h.x + d.x * u * L + n.x * v * W, h.y + d.y * u * L + n.y * v * W};
  };
  // `grow` widens the shape for the outline. Dividing it by W turns drawing units into hand
  // widths, which is what `at` expects for v.
  auto palm = [&](double grow) {
    const double g = grow / W;
    Point p0 = at(-0.45, -0.36 - g), p1 = at(-0.45, 0.36 + g);
    cairo_move_to(cr, p0.x, p0.y);
    Point c1 = at(-0.1, -0.56 - g), c2 = at(0.3, -0.56 - g), e = at(0.5 + g * 0.5, -0.3 - g);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
    c1 = at(0.66 + g, -0.1), c2 = at(0.66 + g, 0.2);
    e = at(0.48 + g * 0.5, 0.4 + g);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
    c1 = at(0.3, 0.56 + g), c2 = at(-0.1, 0.56 + g);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p1.x, p1.y);
    cairo_close_path(cr);
  };
  auto thumb = [&](double grow) {
    // The thumb's angle from the fingers in radians, about 57 degrees when open and 32 when
    // relaxed.
    const double a = openHands ? 1.0 : 0.55;
    const Vec t{d.x * std::cos(a) + n.x * std::sin(a), d.y * std::cos(a) + n.y * std::sin(a)};
    const Point b = at(-0.18, 0.38);
    const double len = L * 0.46, hw = W * 0.16 + grow;
    limbPiece(cr, b.x, b.y, hw * 1.2, b.x + t.x * len, b.y + t.y * len, hw);
  };
  const Color edge = skin.darker(0.4);
  const double o = std::max(0.8, H * 0.0035);
  // Both outlines go first, then the thumb's skin, then the palm's. The palm comes last so that it
  // hides the thumb's root and the outlines inside the hand, and the two read as one shape.
  palm(o);
  s.p.fill(edge);
  thumb(o);
  s.p.fill(edge);
  thumb(0);
  s.p.fill(skin.darker(0.04));
  palm(0);
  s.p.fillRadial(h.x - W * 0.2, h.y - W * 0.2, 0, L * 0.8,
                 {{0, skin.lighter(0.12)}, {1, skin.darker(0.08)}});
  // Fingers: the gaps between them, longer when the hand is open.
  const double gap = openHands ? 0.42 : 0.22;
  // Three lines separate four fingers. They run from u = 0.16 to 0.6 in an open hand and from 0.36
  // in a closed one, and are collected in one path for a single stroke.
  for (double v : {-0.2, 0.02, 0.22}) {
    const Point a = at(0.58 - gap, v), b = at(0.6, v * 1.15);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
  }
  s.p.stroke(skin.darker(0.3).withAlpha(0.8), std::max(0.7, W * 0.07));
}

void Person::drawHands(Scene& s) const {
  for (double side : {-1.0, 1.0}) hand(s, side);
}

// With handsLater set the hands are left out, and drawHands() has to be called separately, for
// instance after an object that the fingers should overlap.
void Person::drawArms(Scene& s) const {
  for (double side : {-1.0, 1.0}) arm(s, side);
  if (!handsLater) drawHands(s);
}

// Paints the part of the hood or long hair that lies behind the body and head, so it has to run
// before body() and head(). The other hair styles add nothing here.
void Person::hairBehind(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double r = headRadius(), H = height, sy = shoulderY();
  if (hairStyle == Hair::kHood) {
    // The hood stands round the head and falls to the shoulders.
    const Color hood = mantle.value_or(robe);
    cairo_move_to(cr, x - r * 1.5, sy + H * 0.03);
    cairo_curve_to(cr, x - r * 1.55, y - r * 0.6, x - r * 1.0, y - r * 1.45, x, y - r * 1.42);
    cairo_curve_to(cr, x + r * 1.0, y - r * 1.45, x + r * 1.55, y - r * 0.6, x + r * 1.5,
                   sy + H * 0.03);
    cairo_close_path(cr);
    p.fillLinear(0, y - r * 1.4, 0, sy, {{0, hood.lighter(0.1)}, {1, hood.darker(0.15)}});
    return;
  }
  if (hairStyle != Hair::kLong) return;
  const double fall = back ? H * 0.16 : H * 0.13;
  cairo_move_to(cr, x - r * 1.02, y - r * 0.2);
  cairo_curve_to(cr, x - r * 1.25, y + r * 1.1, x - r * 1.3, sy + fall * 0.6, x - r * 1.05,
                 sy + fall);
  cairo_curve_to(cr, x - r * 0.4, sy + fall * 1.08, x + r * 0.4, sy + fall * 1.08, x + r * 1.05,
                 sy + fall);
  cairo_curve_to(cr, x + r * 1.3, sy + fall * 0.6, x + r * 1.25, y + r * 1.1, x + r * 1.02,
                 y - r * 0.2);
  cairo_close_path(cr);
  p.fillLinear(0, y, 0, sy + fall, {{0, hair.lighter(0.08)}, {1, hair.darker(0.22)}});
  // A few locks.
  for (double k : {-0.7, -0.25, 0.25, 0.7}) {
    cairo_move_to(cr, x + r * k * 1.2, y + r * 0.6);
    cairo_curve_to(cr, x + r * k * 1.45, sy, x + r * k * 1.35, sy + fall * 0.6, x + r * k * 1.3,
                   sy + fall * 0.95);
    p.stroke(hair.darker(0.3).withAlpha(0.5), std::max(0.8, r * 0.06));
  }
}

// Builds the clothed trunk from back to front: mantle, feet, neck, robe, shading and folds,
// girdle, then the mantle's fronts. Each layer hides the raw edges of those before it, such as the
// neck's wide base under the robe.
void Person::body(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double H = height, r = headRadius();
  const double sy = shoulderY(), sw = shoulderHalfWidth();
  const double feet = feetY();
  // The waist is measured down from the top of the head, the hem up from the feet. At height 100
  // with bulk and flare 1, the waist is 7.5 wide to each side and the hem 15, or 20 when kneeling.
  const double wy = y - r + H * 0.46, ww = H * 0.075 * bulk;
  const double hy = feet - H * 0.02, hw = H * (kneeling ? 0.2 : 0.15) * flare * bulk;
  const double nw = r * 0.34;  // half width of the neck
  const bool lightLeft = s.lightX < x;
  // Folds: where each reaches the hem, as fractions of its half width.
  const double folds[] = {-0.72, -0.36, 0.0, 0.36, 0.72};
  if (mantle) {
    // The mantle behind: wider than the body, falling from the shoulders to the hem.
    cairo_move_to(cr, x - sw * 0.7, sy);
    cairo_curve_to(cr, x - sw * 1.25, sy + H * 0.02, x - sw * 1.3, sy + H * 0.3, x - hw * 1.12,
                   hy - H * 0.01);
    cairo_line_to(cr, x + hw * 1.12, hy - H * 0.01);
    cairo_curve_to(cr, x + sw * 1.3, sy + H * 0.3, x + sw * 1.25, sy + H * 0.02, x + sw * 0.7, sy);
    cairo_close_path(cr);
    p.fillLinear(0, sy, 0, hy, {{0, mantle->lighter(0.05)}, {1, mantle->darker(0.3)}});
  }
  // Feet under the hem.
  for (double side : {kneeling ? 0.0 : -1.0, kneeling ? 0.0 : 1.0}) {
    // A kneeling figure has 0 for both entries, so the loop ends before any foot is drawn.
    if (side == 0) break;
    p.ellipse(x + side * hw * 0.3, hy + H * 0.006, H * 0.034, H * 0.016);
    p.fill(robe.darker(0.6));
  }
  // The neck, running down into the shoulders under the neckline.
  cairo_move_to(cr, x - nw, y + r * 0.5);
  cairo_line_to(cr, x - nw * 1.05, sy - H * 0.01);
  cairo_curve_to(cr, x - nw * 1.6, sy, x - nw * 2.2, sy + H * 0.005, x - nw * 2.6, sy + H * 0.02);
  cairo_line_to(cr, x + nw * 2.6, sy + H * 0.02);
  cairo_curve_to(cr, x + nw * 2.2, sy + H * 0.005, x + nw * 1.6, sy, x + nw * 1.05, sy - H * 0.01);
  cairo_line_to(cr, x + nw, y + r * 0.5);
  cairo_close_path(cr);
  p.fillLinear(0, y + r * 0.5, 0, sy, {{0, skin.darker(0.22)}, {1, skin.darker(0.05)}});
  // The robe's outline, from the middle of the neckline down the left side, along the hem and up
  // the right. It is a lambda because stroke, fill and clip each use up the path, and all three
  // need the same one.
  auto robePath = [&] {
    // The neckline band stroked further down repeats these numbers, 0.055 and 0.6 of it (0.033),
    // so a change of depth has to be made in both places.
    const double vDepth = back ? H * 0.005 : H * 0.055;
    cairo_move_to(cr, x, sy + vDepth);
    cairo_curve_to(cr, x - nw * 0.8, sy + vDepth * 0.6, x - nw * 1.4, sy + H * 0.0, x - nw * 1.7,
                   sy - H * 0.004);
    // Shoulder, rounded over the top of the arm.
    cairo_curve_to(cr, x - sw * 0.7, sy + H * 0.002, x - sw * 1.04, sy + H * 0.012, x - sw * 1.04,
                   sy + H * 0.05);
    cairo_curve_to(cr, x - sw * 1.02, sy + H * 0.14, x - ww * 1.08, wy - H * 0.1, x - ww, wy);
    // Limits how far above the hem the side's control point sits. At height 100 a skirt 50 long
    // gets 18, while one 20 long gets 14, so the point stays below the waist.
    const double drop = std::min(H * 0.18, (hy - wy) * 0.7);
    cairo_curve_to(cr, x - ww * 1.3, wy + (hy - wy) * 0.45, x - hw * 0.92, hy - drop, x - hw, hy);
    // The hem, a little scalloped where the folds reach it.
    double prevX = x - hw;
    // Five steps end at the folds and the sixth at the right corner, which is why the index is
    // tested before folds[i] is read. Between these points the hem sags slightly. With hw = 15
    // they lie at -10.8, -5.4, 0, 5.4, 10.8 and 15 from the centre.
    for (int i = 0; i <= 5; ++i) {
      const double fx = i < 5 ? x + hw * folds[i] : x + hw;
      const double mid = (prevX + fx) / 2;
      cairo_curve_to(cr, mid - (fx - prevX) * 0.3, hy + H * 0.018, mid + (fx - prevX) * 0.3,
                     hy + H * 0.018, fx, hy + (i < 5 ? H * 0.004 : 0));
      prevX = fx;
    }
    cairo_curve_to(cr, x + hw * 0.92, hy - drop, x + ww * 1.3, wy + (hy - wy) * 0.45, x + ww, wy);
    cairo_curve_to(cr, x + ww * 1.08, wy - H * 0.1, x + sw * 1.02, sy + H * 0.14, x + sw * 1.04,
                   sy + H * 0.05);
    cairo_curve_to(cr, x + sw * 1.04, sy + H * 0.012, x + sw * 0.7, sy + H * 0.002, x + nw * 1.7,
                   sy - H * 0.004);
    cairo_curve_to(cr, x + nw * 1.4, sy + H * 0.0, x + nw * 0.8, sy + vDepth * 0.6, x,
                   sy + vDepth);
    cairo_close_path(cr);
  };
  robePath();
  // The rim light is stroked before the robe is filled, so the fill covers the inner half of the
  // line and only the outer half remains as an edge.
  p.stroke(rim.withAlpha(rimAlpha), std::max(2.0, H * 0.01));
  robePath();
  p.fillLinear(0, sy, 0, hy, {{0, robe.lighter(0.12)}, {0.5, robe}, {1, robe.darker(0.18)}});
  // Volume: the side away from the light in shade.
  cairo_save(cr);
  // The clip holds the shading and the folds inside the robe until cairo_restore below, which also
  // brings back the earlier line cap.
  robePath();
  cairo_clip(cr);
  const double x0 = x - hw, x1 = x + hw;
  // The shade starts a little past the middle and deepens to the far edge. With hw = 15 and light
  // from the left it begins 16.5 from the left edge, 1.5 right of centre. The stops before that
  // are fully transparent, so the lit side keeps its colour.
  if (lightLeft)
    p.linear(x0, 0, x1, 0, {{0, robe.withAlpha(0)}, {0.55, robe.darker(0.2).withAlpha(0)},
                            {1, robe.darker(0.45).withAlpha(0.55)}});
  else
    p.linear(x0, 0, x1, 0, {{0, robe.darker(0.45).withAlpha(0.55)},
                            {0.45, robe.darker(0.2).withAlpha(0)}, {1, robe.withAlpha(0)}});
  cairo_paint(cr);
  // Folds falling from the girdle to the hem: a shadow and a lit edge beside it.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double f : folds) {
    const double top = x + ww * f * 0.7, bottom = x + hw * f;
    const double sway = H * 0.012 * (f >= 0 ? 1 : -1);
    for (int pass = 0; pass < 2; ++pass) {
      // The second pass is the lit edge, moved 0.009 of the height towards the light.
      const double off = pass == 0 ? 0 : (lightLeft ? -1 : 1) * H * 0.009;
      cairo_move_to(cr, top + off, wy + H * 0.03);
      cairo_curve_to(cr, top + sway + off, wy + (hy - wy) * 0.3, bottom - sway + off,
                     hy - (hy - wy) * 0.35, bottom + off, hy + H * 0.006);
      if (pass == 0)
        p.stroke(robe.darker(0.38).withAlpha(0.55), std::max(1.0, H * 0.009));
      else
        p.stroke(robe.lighter(0.22).withAlpha(0.4), std::max(0.8, H * 0.005));
    }
  }
  // The cloth drawn in by the girdle over the chest.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, x + side * sw * 0.55, sy + H * 0.05);
    cairo_curve_to(cr, x + side * sw * 0.5, sy + H * 0.12, x + side * ww * 0.5, wy - H * 0.08,
                   x + side * ww * 0.3, wy);
    p.stroke(robe.darker(0.3).withAlpha(0.4), std::max(0.8, H * 0.006));
  }
  cairo_restore(cr);
  // Without a trim colour the bands take a darker tone of the robe. They are stroked after the
  // clip is lifted, so the girdle can stand out past the waist.
  const Color band = trim.value_or(robe.darker(0.35));
  // The neckline and the girdle.
  if (!back) {
    cairo_move_to(cr, x - nw * 1.7, sy - H * 0.004);
    cairo_curve_to(cr, x - nw * 1.4, sy, x - nw * 0.8, sy + H * 0.033, x, sy + H * 0.055);
    cairo_curve_to(cr, x + nw * 0.8, sy + H * 0.033, x + nw * 1.4, sy, x + nw * 1.7,
                   sy - H * 0.004);
    p.stroke(band, std::max(1.2, H * 0.009));
  }
  cairo_move_to(cr, x - ww * 1.05, wy - H * 0.008);
  cairo_curve_to(cr, x - ww * 0.4, wy + H * 0.012, x + ww * 0.4, wy + H * 0.012, x + ww * 1.05,
                 wy - H * 0.008);
  p.stroke(band, std::max(1.2, H * 0.014));
  if (mantle && !back) {
    // The mantle's fronts over the shoulders, hanging in a curve down to the chest.
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, x + side * nw * 1.5, sy - H * 0.006);
      cairo_curve_to(cr, x + side * sw * 0.7, sy - H * 0.01, x + side * sw * 1.12, sy + H * 0.0,
                     x + side * sw * 1.1, sy + H * 0.06);
      cairo_curve_to(cr, x + side * sw * 1.08, sy + H * 0.16, x + side * sw * 0.75, sy + H * 0.2,
                     x + side * sw * 0.55, sy + H * 0.21);
      cairo_curve_to(cr, x + side * sw * 0.6, sy + H * 0.12, x + side * nw * 1.6, sy + H * 0.06,
                     x + side * nw * 1.5, sy - H * 0.006);
      cairo_close_path(cr);
      p.fillLinear(0, sy, 0, sy + H * 0.21, {{0, mantle->lighter(0.1)}, {1, mantle->darker(0.1)}});
      cairo_move_to(cr, x + side * sw * 0.85, sy + H * 0.02);
      cairo_curve_to(cr, x + side * sw * 0.95, sy + H * 0.1, x + side * sw * 0.8, sy + H * 0.16,
                     x + side * sw * 0.65, sy + H * 0.19);
      p.stroke(mantle->darker(0.35).withAlpha(0.6), std::max(0.8, H * 0.006));
    }
  }
}

// Draws the face on top of the skin and hair that head() has laid down; a figure seen from behind
// never gets here.
void Person::features(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double r = headRadius();
  // Turning the head is suggested by shifting parts by different amounts. With r = 20 and turn = 1
  // the face outline moves 2.4, the eyes 4.8, the mouth 5.76 and the nose 6.24, so what stands out
  // more moves farther.
  const double ox = turn * r * 0.24;
  const double ey = y + r * 0.08;
  const double lw = std::max(0.8, r * 0.075);
  const Color brow = (hairStyle == Hair::kBald || hairStyle == Hair::kHood)
                         ? hair.darker(0.2)
                         : hair.darker(0.35);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double side : {-1.0, 1.0}) {
    const double k = 1 - 0.28 * std::max(0.0, -side * turn);  // the far eye foreshortened
    const double exx = x + ox + side * r * 0.34 * (1 - 0.1 * std::abs(turn)) * k;
    const double er = r * (age == Age::kChild ? 0.13 : 0.105);
    // cairo's angles run clockwise on the page because y points down. The arc from 0.18 to 0.82 pi
    // is thus the bottom of a circle, a lowered lid, while the 1.2 to 1.8 pi used for joy is the
    // top, an eye arched upwards.
    if (face == Face::kSerene) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, exx, ey - er * 0.4, er * 1.3, 0.18 * kPi, 0.82 * kPi);
      p.stroke(kEyes.withAlpha(0.85), lw);
    } else if (face == Face::kJoy) {
      // Eyes narrowed by laughing.
      cairo_new_sub_path(cr);
      cairo_arc(cr, exx, ey + er * 0.6, er * 1.25, 1.2 * kPi, 1.8 * kPi);
      p.stroke(kEyes.withAlpha(0.9), lw * 1.1);
    } else {
      p.ellipse(exx, ey, er * 0.85 * k, er);
      p.fill(kEyes);
      cairo_arc(cr, exx - er * 0.3, ey - er * 0.35, er * 0.3, 0, 2 * kPi);
      p.fill(Color::hex(0xffffff, 0.85));
      // The upper lid.
      cairo_new_sub_path(cr);
      cairo_arc(cr, exx, ey + er * 0.3, er * 1.35, 1.15 * kPi, 1.85 * kPi);
      p.stroke(kEyes.withAlpha(0.7), lw * 0.8);
    }
    // Brows: raised at the inner end in sympathy, arched in joy.
    const double by = ey - r * (face == Face::kJoy ? 0.3 : 0.25);
    // Negative is up. The inner end rises by 0.07 of the head radius and the next control point by
    // half that, so the brow slants without a kink.
    const double inner = face == Face::kTender ? -r * 0.07 : 0;
    cairo_move_to(cr, exx - side * r * 0.14, by + inner);
    cairo_curve_to(cr, exx - side * r * 0.02, by - r * 0.07 + inner * 0.5, exx + side * r * 0.1,
                   by - r * 0.07, exx + side * r * 0.19, by + r * 0.02);
    p.stroke(brow.withAlpha(0.9), lw * 1.05);
    // Colour in the cheeks.
    p.glow(exx + side * r * 0.06, y + r * 0.42, r * 0.28, Color::hex(0xf07a7a), 0.3);
    // Two short creases at the outer corner of the eye and one from the nose past the mouth,
    // joined in one path for a single stroke.
    if (age == Age::kElder) {
      cairo_move_to(cr, exx + side * r * 0.2, ey + r * 0.02);
      cairo_line_to(cr, exx + side * r * 0.3, ey - r * 0.03);
      cairo_move_to(cr, exx + side * r * 0.2, ey + r * 0.08);
      cairo_line_to(cr, exx + side * r * 0.3, ey + r * 0.12);
      cairo_move_to(cr, x + ox + side * r * 0.18, y + r * 0.42);
      cairo_curve_to(cr, x + ox + side * r * 0.27, y + r * 0.5, x + ox + side * r * 0.27,
                     y + r * 0.6, x + ox + side * r * 0.24, y + r * 0.66);
      p.stroke(skin.darker(0.3).withAlpha(0.6), lw * 0.6);
    }
  }
  // The nose: a shadow down one side and the nostril.
  const double nx = x + ox * 1.3;
  cairo_move_to(cr, nx - r * 0.02, ey + r * 0.08);
  cairo_curve_to(cr, nx + r * 0.06, ey + r * 0.22, nx + r * 0.09, ey + r * 0.3, nx + r * 0.04,
                 y + r * 0.42);
  cairo_line_to(cr, nx - r * 0.06, y + r * 0.42);
  p.stroke(skin.darker(0.3).withAlpha(0.6), lw * 0.8);
  // The mouth.
  const double mx = x + ox * 1.2, my = y + r * 0.62;
  const Color lips = kLips.mix(skin, 0.2);
  switch (face) {
    case Face::kJoy:
      cairo_move_to(cr, mx - r * 0.2, my - r * 0.03);
      cairo_curve_to(cr, mx - r * 0.1, my - r * 0.0, mx + r * 0.1, my - r * 0.0, mx + r * 0.2,
                     my - r * 0.03);
      cairo_curve_to(cr, mx + r * 0.16, my + r * 0.2, mx - r * 0.16, my + r * 0.2, mx - r * 0.2,
                     my - r * 0.03);
      cairo_close_path(cr);
      p.fill(Color::hex(0x8a3040));
      break;
    case Face::kCalm:
      cairo_move_to(cr, mx - r * 0.13, my);
      cairo_curve_to(cr, mx - r * 0.05, my + r * 0.03, mx + r * 0.05, my + r * 0.03, mx + r * 0.13,
                     my);
      p.stroke(lips, lw);
      break;
    case Face::kTender:
      cairo_move_to(cr, mx - r * 0.12, my);
      cairo_curve_to(cr, mx - r * 0.05, my + r * 0.07, mx + r * 0.05, my + r * 0.07, mx + r * 0.12,
                     my);
      p.stroke(lips, lw);
      break;
    default: {
      // This branch also draws the mouth of faces without a case of their own, such as kSerene,
      // narrower than the smile.
      const double w = face == Face::kSmile ? r * 0.21 : r * 0.15;
      cairo_move_to(cr, mx - w, my - r * 0.05);
      cairo_curve_to(cr, mx - w * 0.5, my + r * 0.09, mx + w * 0.5, my + r * 0.09, mx + w,
                     my - r * 0.05);
      p.stroke(lips, lw * 1.05);
    }
  }
  // The beard's upper edge passes just above the mouth, so the fill covers the mouth drawn above
  // and a plain line is put back on top. A bearded face therefore shows its expression mainly
  // through eyes and brows.
  if (beard) {
    cairo_move_to(cr, x - r * 0.78, y + r * 0.25);
    cairo_curve_to(cr, x - r * 0.75, y + r * 1.05, x - r * 0.3, y + r * 1.45, x + ox, y + r * 1.5);
    cairo_curve_to(cr, x + r * 0.3, y + r * 1.45, x + r * 0.75, y + r * 1.05, x + r * 0.78,
                   y + r * 0.25);
    cairo_curve_to(cr, x + r * 0.6, y + r * 0.75, x + r * 0.3, y + r * 0.5, mx, my - r * 0.06);
    cairo_curve_to(cr, x - r * 0.3, y + r * 0.5, x - r * 0.6, y + r * 0.75, x - r * 0.78,
                   y + r * 0.25);
    cairo_close_path(cr);
    p.fillLinear(0, y, 0, y + r * 1.5, {{0, hair.lighter(0.1)}, {1, hair.darker(0.1)}});
    cairo_move_to(cr, mx - r * 0.14, my + r * 0.04);
    cairo_curve_to(cr, mx - r * 0.05, my + r * 0.1, mx + r * 0.05, my + r * 0.1, mx + r * 0.14,
                   my + r * 0.04);
    p.stroke(lips.darker(0.2), lw);
  }
}

// Draws the head in front or back view. The front runs from ears and bun through the face to the
// hair and features, so that each covers the edges of the one before.
void Person::head(Scene& s) const {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double r = headRadius();
  const Color hairLit = hair.lighter(0.18);
  const double ox = turn * r * 0.12;
  // The chin moves twice as far as the crown when the head turns, which slants the face. It is a
  // lambda because the rim stroke uses up the path before the fill needs it.
  auto faceShape = [&] {
    cairo_move_to(cr, x + ox, y - r * 0.98);
    cairo_curve_to(cr, x + ox + r * 0.62, y - r * 0.98, x + r * 0.9, y - r * 0.55, x + r * 0.88,
                   y + r * 0.05);
    cairo_curve_to(cr, x + r * 0.86, y + r * 0.55, x + ox + r * 0.45, y + r * 0.98, x + ox * 2,
                   y + r * 1.02);
    cairo_curve_to(cr, x + ox - r * 0.45, y + r * 0.98, x - r * 0.86, y + r * 0.55, x - r * 0.88,
                   y + r * 0.05);
    cairo_curve_to(cr, x - r * 0.9, y - r * 0.55, x + ox - r * 0.62, y - r * 0.98, x + ox,
                   y - r * 0.98);
    cairo_close_path(cr);
  };
  if (back) {
    // The back of the head: hair over it, the ears just showing.
    for (double side : {-1.0, 1.0}) {
      p.ellipse(x + side * r * 0.9, y + r * 0.15, r * 0.15, r * 0.24);
      p.fill(skin.darker(0.1));
    }
    faceShape();
    p.stroke(rim.withAlpha(rimAlpha * 0.8), 2);
    faceShape();
    // The skin fill empties the path, and the ellipse added after it is left for the shared hair
    // fill below, giving a band of hair low on a bald head. For the other styles that fill still
    // finds the whole head shape.
    if (hairStyle == Hair::kBald) {
      p.fillRadial(x - r * 0.3, y - r * 0.4, 0, r * 1.3, {{0, skin}, {1, skin.darker(0.2)}});
      p.ellipse(x, y + r * 0.45, r * 0.85, r * 0.35);
    }
    if (hairStyle == Hair::kHood) {
      const Color hood = mantle.value_or(robe);
      p.fillRadial(x - r * 0.3, y - r * 0.4, 0, r * 1.3, {{0, hood.lighter(0.15)}, {1, hood.darker(0.2)}});
      return;
    }
    p.fillRadial(x - r * 0.3, y - r * 0.4, 0, r * 1.3, {{0, hairLit}, {1, hair.darker(0.2)}});
    if (hairStyle == Hair::kBun) {
      cairo_arc(cr, x, y + r * 0.15, r * 0.42, 0, 2 * kPi);
      p.fillRadial(x - r * 0.1, y, 0, r * 0.5, {{0, hairLit}, {1, hair.darker(0.25)}});
    }
    return;
  }
  // Long hair and the hood cover the ears, so these are drawn for the other styles only.
  const bool ears = hairStyle == Hair::kShort || hairStyle == Hair::kBald ||
                    hairStyle == Hair::kCurly || hairStyle == Hair::kBun;
  if (ears) {
    for (double side : {-1.0, 1.0}) {
      p.ellipse(x + side * r * 0.88, y + r * 0.12, r * 0.14, r * 0.22);
      p.fill(skin.darker(0.12));
    }
  }
  // Drawn before the face, which then hides the lower part of the bun.
  if (hairStyle == Hair::kBun) {
    cairo_arc(cr, x, y - r * 1.02, r * 0.4, 0, 2 * kPi);
    p.fillRadial(x - r * 0.1, y - r * 1.15, 0, r * 0.5, {{0, hairLit}, {1, hair.darker(0.2)}});
  }
  faceShape();
  p.stroke(rim.withAlpha(rimAlpha * 0.6), 1.5);
  faceShape();
  p.fillRadial(x + ox - r * 0.25, y - r * 0.15, 0, r * 1.15,
               {{0, skin.lighter(0.1)}, {0.75, skin}, {1, skin.darker(0.12)}});
  // Hair over the top of the head, its line across the forehead.
  const double part = x + ox + (hairStyle == Hair::kShort ? r * 0.3 : 0);
  switch (hairStyle) {
    case Hair::kBald:
      // What is left at the sides, above the ears.
      for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * r * 0.92, y + r * 0.05);
        cairo_curve_to(cr, x + side * r * 0.98, y - r * 0.35, x + side * r * 0.8, y - r * 0.6,
                       x + side * r * 0.62, y - r * 0.7);
        cairo_curve_to(cr, x + side * r * 0.75, y - r * 0.4, x + side * r * 0.8, y - r * 0.15,
                       x + side * r * 0.84, y + r * 0.05);
        cairo_close_path(cr);
        p.fill(hair);
      }
      break;
    case Hair::kCurly:
      // Eleven overlapping discs at steps of 18 degrees, from the left side over the crown to the
      // right. They share one path and one direction, so their overlaps fill solidly and a single
      // gradient spans all the curls.
      for (int i = 0; i < 11; ++i) {
        const double a = kPi * (1.0 + i / 10.0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + std::cos(a) * r * 0.86, y - r * 0.15 + std::sin(a) * r * 0.9,
                  r * 0.28, 0, 2 * kPi);
      }
      p.fillRadial(x - r * 0.3, y - r * 0.8, 0, r * 1.4, {{0, hairLit}, {1, hair.darker(0.15)}});
      break;
    case Hair::kHood:
      // A fringe under the hood, the hood's edge round the face.
      cairo_move_to(cr, x - r * 0.8, y - r * 0.25);
      cairo_curve_to(cr, x - r * 0.5, y - r * 0.55, x + r * 0.5, y - r * 0.55, x + r * 0.8,
                     y - r * 0.25);
      cairo_curve_to(cr, x + r * 0.6, y - r * 1.0, x - r * 0.6, y - r * 1.0, x - r * 0.8,
                     y - r * 0.25);
      p.fill(hair);
      cairo_move_to(cr, x - r * 0.95, y + r * 0.9);
      cairo_curve_to(cr, x - r * 1.12, y - r * 0.5, x - r * 0.6, y - r * 1.08, x, y - r * 1.1);
      cairo_curve_to(cr, x + r * 0.6, y - r * 1.08, x + r * 1.12, y - r * 0.5, x + r * 0.95,
                     y + r * 0.9);
      // The same choice of mantle or robe as in hairBehind(), so the rim round the face matches
      // the hood behind it.
      p.stroke(mantle.value_or(robe).lighter(0.12), r * 0.3);
      break;
    default: {
      // Short hair, long hair and the bun share this outline over the crown and differ in how low
      // it starts and how it comes back along the forehead. Long hair starts 0.7 of a radius below
      // the head's centre, the others 0.1.
      cairo_move_to(cr, x - r * 0.93, y + (hairStyle == Hair::kLong ? r * 0.7 : r * 0.1));
      cairo_curve_to(cr, x - r * 1.02, y - r * 0.75, x - r * 0.55, y - r * 1.12, x, y - r * 1.1);
      cairo_curve_to(cr, x + r * 0.55, y - r * 1.12, x + r * 1.02, y - r * 0.75, x + r * 0.93,
                     y + (hairStyle == Hair::kLong ? r * 0.7 : r * 0.1));
      if (hairStyle == Hair::kLong) {
        // Falling past the cheeks from a parting in the middle.
        cairo_curve_to(cr, x + r * 0.8, y + r * 0.1, x + r * 0.75, y - r * 0.4, part + r * 0.05,
                       y - r * 0.62);
        cairo_curve_to(cr, part - r * 0.05, y - r * 0.62, x - r * 0.75, y - r * 0.4, x - r * 0.8,
                       y + r * 0.1);
      } else {
        cairo_curve_to(cr, x + r * 0.86, y - r * 0.2, x + r * 0.7, y - r * 0.5, part,
                       y - r * 0.62);
        cairo_curve_to(cr, part - r * 0.5, y - r * 0.45, x - r * 0.7, y - r * 0.5,
                       x - r * 0.86, y - r * 0.15);
      }
      cairo_close_path(cr);
      p.fillRadial(x - r * 0.3, y - r * 0.8, 0, r * 1.5, {{0, hairLit}, {1, hair.darker(0.15)}});
      cairo_move_to(cr, part, y - r * 0.62);
      cairo_curve_to(cr, part - r * 0.1, y - r * 0.85, part - r * 0.25, y - r * 1.0,
                     part - r * 0.35, y - r * 1.05);
      p.stroke(hair.darker(0.3).withAlpha(0.5), std::max(0.7, r * 0.05));
    }
  }
  // Last, so that brows and eyes lie over any hair on the forehead.
  features(s);
}

// Paints the whole figure from back to front. Wings start inside the shoulders, so the body hides
// their roots, and the halo comes before the head, which covers its middle. A span or radius of
// zero or less leaves that part out.
void Person::draw(Scene& s) const {
  if (wingSpan > 0) {
    const double wy = shoulderY() + height * 0.03;
    for (double side : {-1.0, 1.0})
      motifs::wing(s, x + side * shoulderHalfWidth() * 0.45, wy, side, wingSpan, wingLift,
                   wingBase, wingTip);
  }
  if (haloRadius > 0) {
    s.p.glow(x, y, haloRadius * 2.2, haloColor, 0.8);
    cairo_arc(s.cr, x, y, haloRadius, 0, 2 * kPi);
    s.p.stroke(haloColor.lighter(0.4).withAlpha(0.95), std::max(1.5, haloRadius * 0.12));
  }
  hairBehind(s);
  body(s);
  cairo_save(s.cr);
  if (tilt != 0) {
    // The head turns about a point at the chin, so it stays joined to the neck. cairo applies the
    // last call first: move the pivot to the origin, rotate, move back. Halo, back hair and body
    // are already painted and do not tilt.
    const double pivotY = y + headRadius();
    cairo_translate(s.cr, x, pivotY);
    cairo_rotate(s.cr, tilt);
    cairo_translate(s.cr, -x, -pivotY);
  }
  head(s);
  cairo_restore(s.cr);
  // With armsLater set the arms are left to a separate drawArms() call, so something can be
  // painted between them and the body.
  if (!armsLater) drawArms(s);
}

}  // namespace artgen
