// Whole landscapes at night: a spring in a hollow, a tree through the year, an oak in a
// storm, an orchard at harvest, a lake that mirrors its shore, and the country seen from a
// hilltop.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

// Fixed colours, so that bark, blossom, foliage and snow keep their hue whatever palette the scene
// uses; where they should sit in the scene's light, the code mixes them with s.pal at the point of
// use. kBark also colours the fruit stalks and the oak's roots.
const Color kBark = Color::hex(0x4a3222);
const Color kBlossom = Color::hex(0xf6c2d4), kSummer = Color::hex(0x4f9a3a);
const Color kAutumn = Color::hex(0xe0762a), kAutumn2 = Color::hex(0xc8401e);
const Color kSnow = Color::hex(0xf4f8ff);

// A closed curve through points around an ellipse whose radius wanders a little.
void blob(Scene& s, double cx, double cy, double rx, double ry, int n, double wobble) {
  // Needs n of at least 1, because the index arithmetic takes remainders by n. Each point takes
  // one draw from s.rng, so changing n shifts the random numbers that later shapes in the scene
  // receive.
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const double k = 1 + s.rng.range(-wobble, wobble);
    pts.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
  }
  // The midpoint of the edge from point i to point i + 1. Both indices wrap, so mid(n) equals
  // mid(0) and the loop below ends exactly where it began.
  auto mid = [&](int i) {
    const auto& a = pts[i % n];
    const auto& b = pts[(i + 1) % n];
    return std::pair<double, double>{(a.first + b.first) / 2, (a.second + b.second) / 2};
  };
  // Starts a new piece without clearing the current path, and nothing here paints it: the caller
  // fills, copies or clips the result. Any path left over from before would become part of the
  // shape.
  cairo_new_sub_path(s.cr);
  auto m0 = mid(0);
  cairo_move_to(s.cr, m0.first, m0.second);
  for (int i = 0; i < n; ++i) {
    const auto m1 = mid(i), m2 = mid(i + 1);
    const auto& c = pts[(i + 1) % n];
    // Each piece is a quadratic curve from midpoint to midpoint with the point between them as its
    // control, written as a cubic by setting both handles two thirds of the way to that point.
    // With a midpoint at 0 and the control at 3, the handle lies at 2. Neighbouring pieces share a
    // tangent at the midpoint, so there are no corners.
    cairo_curve_to(s.cr, m1.first + (c.first - m1.first) * 2 / 3,
                   m1.second + (c.second - m1.second) * 2 / 3,
                   m2.first + (c.first - m2.first) * 2 / 3,
                   m2.second + (c.second - m2.second) * 2 / 3, m2.first, m2.second);
  }
  cairo_close_path(s.cr);
}

// A rounded stone lit from the upper left, with moss on its crown.
void boulder(Scene& s, double cx, double cy, double rx, double ry, double moss) {
  Painter& p = s.p;
  const Color stone = Color::hex(0x8c8a80);
  const Color lit = stone.mix(s.pal.groundFar, 0.35).mix(s.pal.highlight, 0.15);
  const Color dark = s.pal.shadow.mix(stone, 0.2);
  blob(s, cx, cy, rx, ry, 12, 0.1);
  // The same outline serves for the fill, the clip and the rim. It has to be copied, as a second
  // call to blob would draw new random numbers and give a different stone. The copy belongs to
  // this function and is released at its end.
  cairo_path_t* outline = cairo_copy_path(s.cr);
  p.fillRadial(cx - rx * 0.35, cy - ry * 0.45, rx * 0.1, std::max(rx, ry) * 1.3,
               {{0, lit}, {0.55, stone.mix(s.pal.groundMid, 0.6).mix(dark, 0.3)}, {1, dark}});
  // Moss and cracks are drawn larger than the stone and cut to its outline. The clip can only be
  // lifted by the matching restore.
  cairo_save(s.cr);
  cairo_append_path(s.cr, outline);
  cairo_clip(s.cr);
  if (moss > 0) {
    const Color green = Color::hex(0x5f9a46).mix(s.pal.groundMid, 0.35);
    // Before the wobble, the patch reaches from 1.5 ry to 0.4 ry above the centre, so its upper
    // part sticks out over the stone and is clipped away, leaving a cap that follows the crown.
    // moss scales the width but not the height.
    blob(s, cx - rx * 0.1, cy - ry * 0.95, rx * 0.95 * moss, ry * 0.55, 10, 0.18);
    p.fillLinear(0, cy - ry * 1.4, 0, cy - ry * 0.3,
                 {{0, green.lighter(0.25)}, {1, green.darker(0.25)}});
  }
  // A crack or two.
  cairo_move_to(s.cr, cx + rx * s.rng.range(-0.3, 0.3), cy - ry * 0.2);
  cairo_curve_to(s.cr, cx + rx * 0.1, cy + ry * 0.1, cx - rx * 0.1, cy + ry * 0.4,
                 cx + rx * s.rng.range(-0.2, 0.3), cy + ry);
  p.stroke(dark.withAlpha(0.5), 1.5);
  // The clip has to go before the rim is stroked, or the outer half of the line would be cut off.
  cairo_restore(s.cr);
  cairo_append_path(s.cr, outline);
  p.stroke(s.pal.light.withAlpha(0.18), 1.5);
  cairo_path_destroy(outline);
}

// Fronds arching out of one root on the ground.
void fern(Scene& s, double x, double y, double size, const Color& c) {
  Painter& p = s.p;
  for (int k = 0; k < 7; ++k) {
    // Angles are in screen space with y growing downward, so -kPi / 2 points straight up. Frond 3
    // is upright, and the outermost lean 3 * 0.38 = 1.14 radians to either side, give or take the
    // jitter.
    const double a0 = -kPi / 2 + (k - 3) * 0.38 + s.rng.range(-0.08, 0.08);
    const double len = size * (1 - std::abs(k - 3) * 0.12) * s.rng.range(0.85, 1.05);
    // The sign follows the lean, so a frond bends further towards the side it already leans to and
    // droops outward. For the middle frond the jitter alone decides the side.
    const double curl = (a0 < -kPi / 2 ? -1 : 1) * 0.1;
    double px = x, py = y, a = a0;
    const Color col = c.mix(s.pal.shadow, 0.1 * std::abs(k - 3));
    for (int j = 0; j < 9; ++j) {
      const double step = len / 9;
      const double nx = px + std::cos(a) * step, ny = py + std::sin(a) * step;
      cairo_move_to(s.cr, px, py);
      cairo_line_to(s.cr, nx, ny);
      p.stroke(col.darker(0.25), std::max(1.0, size * 0.02));
      // Leaflets shrink towards the tip: the first pair has the full 0.28 of the frond's length,
      // the ninth a fifth of that.
      const double leafLen = len * 0.28 * (1 - j / 10.0);
      for (double side : {-1.0, 1.0}) {
        p.leaf(nx, ny, a + side * 1.05, leafLen, leafLen * 0.42);
        p.fillLinear(nx, ny, nx + std::cos(a + side) * leafLen, ny + std::sin(a + side) * leafLen,
                     {{0, col.darker(0.15)}, {1, col.lighter(0.15)}});
      }
      px = nx, py = ny;
      // The bend grows along the frond, so it leaves the root nearly straight and arches at the
      // end. By the ninth segment it has turned 0.1 * (8 + 0.15 * 28) = 1.22 radians.
      a += curl * (1 + j * 0.15);
    }
  }
}

// A round fruit with its shine, its shadowed side and a stalk.
void fruit(Scene& s, double x, double y, double r, const Color& c) {
  Painter& p = s.p;
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  // The gradient is centred up and to the left, where the shine sits. The opposite edge is about
  // 1.53 r from that centre, beyond the 1.25 r where the stops end, which puts the shadow at the
  // lower right.
  p.fillRadial(x - r * 0.35, y - r * 0.4, r * 0.05, r * 1.25,
               {{0, c.lighter(0.55)}, {0.35, c}, {0.8, c.darker(0.35)}, {1, c.darker(0.55)}});
  p.ellipse(x - r * 0.38, y - r * 0.4, r * 0.22, r * 0.13);
  p.fill(Color::hex(0xffffff, 0.55));
  cairo_move_to(s.cr, x, y - r * 0.85);
  cairo_line_to(s.cr, x + r * 0.12, y - r * 1.3);
  p.stroke(kBark, std::max(1.0, r * 0.14));
  p.leaf(x + r * 0.1, y - r * 1.15, -0.5, r * 0.75, r * 0.36);
  p.fill(Color::hex(0x4f8a34));
}

// Paints a full disc, then rubs out part of it with a second disc pushed sideways; what remains is
// the lit part.
void moonPhase(Scene& s, double x, double y, double r, double phase) {
  // phase 0 is the new moon, 0.5 the full moon, 1 the new moon again; waxing it is lit from
  // the right, waning from the left.
  Painter& p = s.p;
  const Color face = s.pal.highlight.mix(s.pal.light, 0.3);
  // The glow follows the phase too: strength 0.25 at new moon, rising to 0.55 at full.
  p.glow(x, y, r * 3, s.pal.light, 0.25 + 0.3 * (1 - std::abs(phase - 0.5) * 2));
  // The disc is built in a group of its own because the CLEAR operator below wipes whatever lies
  // under it. Drawn straight onto the scene, it would punch a hole in the sky.
  cairo_push_group(s.cr);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  p.fillRadial(x - r * 0.3, y - r * 0.3, 0, r * 1.2, {{0, Color::hex(0xffffff)}, {1, face}});
  // At full moon the erasing disc would sit 2 r away, but with its radius of 1.02 r it would still
  // nick the edge, so it is left out.
  if (std::abs(phase - 0.5) > 0.01) {
    // The shift grows from 0 at new moon to 2 r at full; phase 0.25 gives exactly r. At 0 the
    // slightly larger disc covers the face completely, and the extra 2 percent keeps a thin bright
    // ring from surviving.
    const double off = (phase < 0.5 ? phase : 1 - phase) / 0.5 * 2 * r;
    cairo_set_operator(s.cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(s.cr, phase < 0.5 ? x - off : x + off, y, r * 1.02, 0, 2 * kPi);
    cairo_fill(s.cr);
  }
  // Ending the group also brings back the graphics state from before the push, so the CLEAR
  // operator does not leak into later drawing.
  cairo_pop_group_to_source(s.cr);
  cairo_paint(s.cr);
}

}  // namespace

// Works from back to front, since later shapes cover earlier ones: hollow, rocks, cleft, pool,
// bubbling water, overflow, rim stones and plants. Moving a block changes what hides what, and
// also which random numbers the blocks after it get.
void spring(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5);
  // A height on the canvas, not the rounding function, whose name it hides within this function.
  const double floor = s.Y(0.68);
  // The sides of the hollow, falling to the spring from either hand.
  for (double d : {-1.0, 1.0}) {
    // The shapes run 10 units past the scene's sides so that no unpainted strip shows at the
    // border.
    const double edge = d < 0 ? s.x - 10 : s.x + s.w + 10;
    cairo_move_to(s.cr, edge, s.Y(d < 0 ? 0.4 : 0.36));
    cairo_curve_to(s.cr, s.X(0.5 + d * 0.38), s.Y(0.42), s.X(0.5 + d * 0.2), s.Y(0.6),
                   s.X(0.5 + d * 0.02), floor);
    cairo_line_to(s.cr, s.X(0.5 + d * 0.02), s.y + s.h + 10);
    cairo_line_to(s.cr, edge, s.y + s.h + 10);
    cairo_close_path(s.cr);
    p.fillLinear(0, s.Y(0.36), 0, s.y + s.h,
                 {{0, s.pal.groundFar.mix(s.pal.skyMid, 0.3)},
                  {0.4, s.pal.groundMid},
                  {1, s.pal.groundNear.darker(0.3)}});
    // Trees along the rim of the hollow.
    for (int i = 0; i < 6; ++i) {
      const double t = (i + s.rng.range(0, 0.8)) / 6;
      const double px = s.X(0.5 + d * (0.98 - 0.55 * t));
      const double py = s.Y((d < 0 ? 0.405 : 0.365) + 0.12 * t * t + 0.02);
      pine(s, px, py, s.h * s.rng.range(0.1, 0.17), s.pal.groundNear.darker(0.25));
    }
  }
  // The two slopes stop 0.02 short of the middle on either side; this rectangle closes the gap
  // between them below the floor line.
  cairo_rectangle(s.cr, s.x, floor, s.w, s.y + s.h - floor);
  p.fillLinear(0, floor, 0, s.y + s.h, {{0, s.pal.groundMid}, {1, s.pal.groundNear.darker(0.4)}});
  // The rock the water rises from.
  p.glow(cx, s.Y(0.62), s.w * 0.5, s.pal.light, 0.3);
  boulder(s, s.X(0.56), s.Y(0.45), s.w * 0.11, s.h * 0.055, 0.9);
  boulder(s, s.X(0.33), s.Y(0.57), s.w * 0.15, s.h * 0.075, 0.8);
  boulder(s, s.X(0.69), s.Y(0.56), s.w * 0.15, s.h * 0.08, 0.85);
  // The largest rock comes last of the four, so it overlaps its neighbours and stands in front of
  // them.
  boulder(s, s.X(0.5), s.Y(0.52), s.w * 0.19, s.h * 0.085, 1.0);
  // The cleft at its foot, where the spring comes out.
  const double sx = cx, sy = s.Y(0.64);
  p.ellipse(sx, sy - s.h * 0.01, s.w * 0.07, s.h * 0.035);
  p.fill(s.pal.shadow.withAlpha(0.9));
  // These two go on after the dark cleft so that they cover its sides and make it look like an
  // opening between stones.
  boulder(s, s.X(0.39), s.Y(0.64), s.w * 0.1, s.h * 0.05, 0.7);
  boulder(s, s.X(0.62), s.Y(0.645), s.w * 0.09, s.h * 0.045, 0.7);
  // The pool.
  const double px = cx, py = s.Y(0.725), prx = s.w * 0.33, pry = s.h * 0.06;
  const Color water = s.pal.skyMid.mix(s.pal.highlight, 0.15);
  p.ellipse(px, py, prx, pry);
  p.fillLinear(0, py - pry, 0, py + pry,
               {{0, water.lighter(0.25)}, {0.5, water.mix(s.pal.skyTop, 0.5)}, {1, s.pal.skyTop}});
  cairo_save(s.cr);
  // The ellipse is laid down again because the fill used up the first one. As a clip it keeps the
  // rings and the glint on the water.
  p.ellipse(px, py, prx, pry);
  cairo_clip(s.cr);
  // Rings spreading from where it wells up.
  for (int i = 1; i <= 6; ++i) {
    // The rings are centred on the spring, near the pool's far edge, so their upper parts are
    // clipped. They fade as they widen: alpha is 0.43 for the first and 0.08 for the sixth. With
    // more than seven rings it would turn negative.
    p.ellipse(sx, sy + s.h * 0.03, s.w * 0.045 * i, s.h * 0.011 * i);
    p.stroke(s.pal.highlight.withAlpha(0.5 - 0.07 * i), 1.6);
  }
  p.glow(s.X(0.6), py + pry * 0.2, prx * 0.4, s.pal.highlight, 0.25);
  cairo_restore(s.cr);
  // The water bubbling up: a clear dome with droplets thrown off it.
  const double by = sy + s.h * 0.03;
  p.glow(sx, by, s.w * 0.13, s.pal.highlight, 0.7);
  cairo_move_to(s.cr, sx - s.w * 0.055, by);
  cairo_curve_to(s.cr, sx - s.w * 0.04, by - s.h * 0.035, sx + s.w * 0.04, by - s.h * 0.035,
                 sx + s.w * 0.055, by);
  cairo_close_path(s.cr);
  p.fillLinear(0, by - s.h * 0.03, 0, by,
               {{0, Color::hex(0xffffff, 0.95)}, {1, s.pal.highlight.withAlpha(0.5)}});
  for (int i = 0; i < 9; ++i) {
    // Nine droplets fan out around straight up, the outermost 4 * 0.28 = 1.12 radians to either
    // side, each at its own random distance.
    const double a = -kPi / 2 + (i - 4) * 0.28;
    const double d = s.h * s.rng.range(0.03, 0.06);
    cairo_arc(s.cr, sx + std::cos(a) * d, by - s.h * 0.02 + std::sin(a) * d, s.rng.range(1.5, 3.2),
              0, 2 * kPi);
    p.fill(Color::hex(0xffffff, 0.85));
  }
  for (int i = 0; i < 10; ++i) {
    const double bx = sx + s.rng.range(-0.12, 0.12) * s.w;
    const double byy = by + s.rng.range(0.005, 0.035) * s.h;
    cairo_arc(s.cr, bx, byy, s.rng.range(1.5, 3.5), 0, 2 * kPi);
    p.stroke(Color::hex(0xffffff, 0.6), 1);
  }
  // Its overflow running down towards us.
  cairo_move_to(s.cr, px - prx * 0.18, py + pry * 0.9);
  cairo_curve_to(s.cr, px - prx * 0.3, s.Y(0.85), px + prx * 0.05, s.Y(0.9), px - prx * 0.4,
                 s.y + s.h + 5);
  cairo_line_to(s.cr, px + prx * 0.25, s.y + s.h + 5);
  cairo_curve_to(s.cr, px + prx * 0.35, s.Y(0.9), px + prx * 0.05, s.Y(0.85), px + prx * 0.18,
                 py + pry * 0.9);
  cairo_close_path(s.cr);
  p.fillLinear(0, py, 0, s.y + s.h,
               {{0, water.mix(s.pal.skyTop, 0.3)}, {1, water.mix(s.pal.highlight, 0.2)}});
  for (int i = 0; i < 14; ++i) {
    // t is 0 at the pool and 1 at the bottom edge. It sets the height, the sideways spread, the
    // length and the thickness of a glint together: strokes grow from 12 to 28 units long, and
    // their scatter moves left with the stream.
    const double t = s.rng.unit();
    const double y = py + pry + (s.y + s.h - py - pry) * t;
    const double x = px - prx * 0.1 + s.rng.range(-0.12, 0.12) * prx * (1 + t) - prx * 0.1 * t;
    cairo_move_to(s.cr, x - 6 - 8 * t, y);
    cairo_line_to(s.cr, x + 6 + 8 * t, y);
    p.stroke(Color::hex(0xffffff, 0.35), 1.2 + t);
  }
  // Stones round the rim of the pool.
  for (int i = 0; i < 11; ++i) {
    // With y growing downward these angles cover the near half of the rim, from 0.05 to 0.95 of a
    // half turn.
    const double a = kPi * (0.05 + 0.9 * i / 10.0);
    // Leaves the mouth of the overflow open. Stone 5 falls exactly on kPi / 2 and is skipped;
    // stones 4 and 6 are about 0.28 radians away and stay.
    if (std::abs(a - kPi / 2) < 0.25) continue;
    const double rx = s.w * s.rng.range(0.025, 0.045);
    boulder(s, px + std::cos(a) * prx * 1.02, py + std::sin(a) * pry * 1.05, rx, rx * 0.6, 0.6);
  }
  // Everything round the water grows lush.
  const Color green = Color::hex(0x5aa848).mix(s.pal.accent, 0.2);
  fern(s, s.X(0.17), s.Y(0.75), s.h * 0.16, green);
  fern(s, s.X(0.84), s.Y(0.74), s.h * 0.15, green.darker(0.05));
  fern(s, s.X(0.28), s.Y(0.63), s.h * 0.09, green.darker(0.15));
  fern(s, s.X(0.76), s.Y(0.62), s.h * 0.08, green.darker(0.15));
  // The two largest ferns are drawn after the others and darker, as they stand closest to the
  // viewer.
  fern(s, s.X(0.06), s.Y(0.97), s.h * 0.22, green.darker(0.2));
  fern(s, s.X(0.95), s.Y(0.98), s.h * 0.24, green.darker(0.2));
  for (int i = 0; i < 24; ++i) {
    // Flowers keep to the two sides, leaving the middle from 0.3 to 0.7 free for the stream.
    const double fx = s.rng.unit() < 0.5 ? s.rng.range(0.05, 0.3) : s.rng.range(0.7, 0.95);
    flowerHead(s, s.X(fx), s.Y(s.rng.range(0.78, 0.98)), s.rng.range(4, 7), 5,
               i % 3 ? s.pal.highlight : s.pal.accent2, s.pal.light, s.rng.unit());
  }
}

// Horizontal position stands for the time of year throughout: ground, crown, falling things and
// flowers each have their own left-to-right bands. These limits are separate numbers, so shifting
// one season means changing them all.
void seasonTree(Scene& s) {
  Painter& p = s.p;
  const double x = s.X(0.5), ground = s.Y(s.arg("seasons", "ground", 0.8));
  const double hgt = s.h * s.arg("seasons", "size", 0.62);
  // The moon walks over the tree through its phases.
  for (int i = 0; i < 5; ++i) {
    // The phases come out as 0.1, 0.3, 0.5, 0.7 and 0.9, so the full moon is the middle one, at
    // the top of the arc.
    const double t = i / 4.0;
    moonPhase(s, s.X(0.14 + 0.72 * t), s.Y(0.26 - 0.14 * std::sin(t * kPi)), s.w * 0.032,
              0.1 + 0.8 * t);
  }
  // The ground runs from spring grass to snow under the branches.
  s.p.ridge(s.x - 10, s.x + s.w + 10, ground, s.h * 0.025, s.y + s.h + 10, 1.2, 0.7);
  p.fillLinear(s.x, 0, s.x + s.w, 0,
               {{0, Color::hex(0x5f9a46).mix(s.pal.groundMid, 0.4)},
                {0.35, kSummer.mix(s.pal.groundNear, 0.45)},
                {0.6, Color::hex(0x9a6a2a).mix(s.pal.groundNear, 0.4)},
                {0.8, kSnow.mix(s.pal.skyLow, 0.35)},
                {1, kSnow.mix(s.pal.skyLow, 0.2)}});
  // The same ridge again, because the first fill used up the path. This pass darkens the ground
  // downward over the left-to-right season colours, and its arguments must stay equal to those
  // above for the shade to fit the ground.
  s.p.ridge(s.x - 10, s.x + s.w + 10, ground, s.h * 0.025, s.y + s.h + 10, 1.2, 0.7);
  p.fillLinear(0, ground, 0, s.y + s.h,
               {{0, Color::hex(0x000000, 0)}, {1, Color::hex(0x000000, 0.45)}});
  p.glow(x, ground - hgt * 0.55, hgt * 0.75, s.pal.light, 0.4);
  // Trunk and limbs.
  cairo_move_to(s.cr, x - hgt * 0.06, ground + 4);
  cairo_curve_to(s.cr, x - hgt * 0.03, ground - hgt * 0.15, x - hgt * 0.035, ground - hgt * 0.3,
                 x - hgt * 0.02, ground - hgt * 0.38);
  cairo_line_to(s.cr, x + hgt * 0.02, ground - hgt * 0.38);
  cairo_curve_to(s.cr, x + hgt * 0.035, ground - hgt * 0.3, x + hgt * 0.03, ground - hgt * 0.15,
                 x + hgt * 0.06, ground + 4);
  cairo_close_path(s.cr);
  p.fillLinear(x - hgt * 0.06, 0, x + hgt * 0.06, 0,
               {{0, kBark.lighter(0.2)}, {1, kBark.darker(0.4)}});
  struct Tip {
    double x, y;
  };
  // Collects the points that branch reports through its callback. They are needed after the crown
  // is painted, to lay snow on the winter twigs.
  std::vector<Tip> tips;
  // The limbs start 0.02 hgt below the top of the trunk, so the joint is covered.
  const double top = ground - hgt * 0.36;
  for (int i = 0; i < 5; ++i) {
    const double a = -kPi / 2 + (i - 2) * 0.38;
    branch(
        s, x + (i - 2) * hgt * 0.008, top, a, hgt * 0.17, hgt * 0.032, 3, kBark,
        [&](double tx, double ty) {
          tips.push_back({tx, ty});
        },
        1.05);
  }
  // The crown runs through the year from left to right: blossom, leaves, autumn, and bare
  // twigs under snow.
  const double ccx = x, ccy = ground - hgt * 0.64, crx = hgt * 0.46, cry = hgt * 0.3;
  // Splits the crown's width into four equal seasons, 0 at the left to 3 at the right; the exact
  // centre gives u = 0.5 before the ripple, hence season 2. The small sine makes the borders wavy
  // instead of straight, and the clamp catches twig tips that lie outside the crown.
  auto seasonAt = [&](double px, double py) {
    const double u = (px - (ccx - crx)) / (2 * crx) + 0.03 * std::sin(py * 0.08);
    return std::clamp(static_cast<int>(u * 4), 0, 3);
  };
  for (int i = 0; i < 170; ++i) {
    // The square root spreads the clumps evenly over the ellipse. A plain random distance would
    // crowd them in the middle.
    const double a = s.rng.range(0, 2 * kPi), d = std::sqrt(s.rng.unit());
    const double px = ccx + std::cos(a) * crx * d, py = ccy + std::sin(a) * cry * d;
    const int season = seasonAt(px, py);
    // No foliage in winter, so the branches drawn earlier stay visible there.
    if (season == 3) continue;
    const double r = hgt * 0.05;
    // Runs from 0 at the top of the crown to 1 at the bottom, and darkens blossom and leaves on
    // the way down.
    const double shade = (py - (ccy - cry)) / (2 * cry);
    for (int k = 0; k < 5; ++k) {
      const double la = s.rng.range(0, 2 * kPi), ld = s.rng.range(0, r);
      const double lx = px + std::cos(la) * ld, ly = py + std::sin(la) * ld;
      if (season == 0) {
        flowerHead(s, lx, ly, r * 0.3, 5,
                   (k % 3 ? kBlossom : Color::hex(0xffffff)).darker(shade * 0.25),
                   Color::hex(0xf07a9a), la);
      } else {
        const Color c = season == 1 ? kSummer.mix(s.pal.accent, 0.2 * (k % 3))
                                    : kAutumn.mix(kAutumn2, 0.35 * (k % 3));
        p.leaf(lx, ly, s.rng.range(0, 2 * kPi), r * 0.6, r * 0.32);
        p.fill(c.darker(shade * 0.3).withAlpha(0.95));
      }
    }
    // Summer's end bears fruit.
    if (season == 1 && i % 5 == 0) fruit(s, px, py + r * 0.3, r * 0.3, Color::hex(0xd8483a));
  }
  for (const Tip& t : tips) {
    if (seasonAt(t.x, t.y) != 3) continue;
    for (int k = 0; k < 3; ++k) {
      // Three dabs side by side with the middle one 1.5 units higher, which reads as a small heap
      // lying on the twig.
      cairo_arc(s.cr, t.x + (k - 1) * hgt * 0.008, t.y - 1.5 - (k == 1 ? 1.5 : 0), hgt * 0.007, 0,
                2 * kPi);
      p.fill(kSnow);
    }
  }
  // What each season lets fall: petals, then leaves, then snow.
  for (int i = 0; i < 60; ++i) {
    // One number gives both the place and what falls there: petals below 0.22, leaves between 0.5
    // and 0.72, snow from 0.74. In the stretches between, nothing is drawn, so fewer than 60
    // things appear.
    const double u = s.rng.unit();
    const double fx = s.x + s.w * u, fy = s.Y(s.rng.range(0.25, 0.95));
    if (u < 0.22) {
      p.leaf(fx, fy, s.rng.range(0, 6.28), 5, 4);
      p.fill(kBlossom.withAlpha(0.8));
    } else if (u > 0.5 && u < 0.72) {
      p.leaf(fx, fy, s.rng.range(0, 6.28), 8, 4);
      p.fill(kAutumn.mix(kAutumn2, s.rng.unit()).withAlpha(0.9));
    } else if (u >= 0.74) {
      cairo_arc(s.cr, fx, fy, s.rng.range(1.2, 2.8), 0, 2 * kPi);
      p.fill(kSnow.withAlpha(0.85));
    }
  }
  // Flowers in the spring grass, fallen leaves under autumn.
  for (int i = 0; i < 16; ++i) {
    flowerHead(s, s.X(s.rng.range(0.03, 0.3)), ground + s.rng.range(0.02, 0.15) * s.h,
               s.rng.range(4, 7), 5, i % 2 ? Color::hex(0xffffff) : Color::hex(0xf4d060),
               Color::hex(0xf09030), s.rng.unit());
  }
  for (int i = 0; i < 18; ++i) {
    p.leaf(s.X(s.rng.range(0.52, 0.75)), ground + s.rng.range(0.02, 0.16) * s.h,
           s.rng.range(0, 6.28), 9, 5);
    p.fill(kAutumn.mix(kAutumn2, s.rng.unit()));
  }
}

void oak(Scene& s) {
  Painter& p = s.p;
  const double x = s.X(s.arg("oak", "x", 0.45));
  const double ground = s.Y(s.arg("oak", "ground", 0.56));
  const double hgt = s.h * s.arg("oak", "size", 0.42);
  // Scales the sideways push on grass, limbs, crown, loose leaves and rain. Positive values blow
  // to the right; the trunk does not depend on it.
  const double wind = s.arg("oak", "wind", 1.0);
  // Storm clouds and driving rain.
  for (int i = 0; i < 6; ++i) {
    const double cw = s.w * s.rng.range(0.4, 0.6);
    p.cloud(s.X(s.rng.range(0, 1)), s.Y(s.rng.range(0.06, 0.2)), cw, cw * 0.4, s.rng,
            s.pal.skyMid.mix(s.pal.highlight, 0.15).withAlpha(0.9),
            s.pal.shadow.mix(s.pal.skyTop, 0.4).withAlpha(0.95));
  }
  // A fork of lightning far off.
  {
    double lx = s.X(0.84), ly = s.Y(0.16);
    cairo_move_to(s.cr, lx, ly);
    for (int i = 0; i < 6; ++i) {
      lx += s.rng.range(-0.04, 0.03) * s.w;
      ly += s.h * 0.045;
      cairo_line_to(s.cr, lx, ly);
    }
    p.stroke(s.pal.highlight.withAlpha(0.35), 6);
    p.glow(s.X(0.84), s.Y(0.2), s.w * 0.25, s.pal.highlight, 0.3);
  }
  // The hillside, cut away to show what lies under it.
  auto slope = [&](double dy) {
    cairo_move_to(s.cr, s.x - 10, ground + s.h * 0.07 + dy);
    cairo_curve_to(s.cr, s.X(0.3), ground + dy, s.X(0.6), ground - s.h * 0.02 + dy, s.x + s.w + 10,
                   ground - s.h * 0.08 + dy);
  };
  slope(0);
  cairo_line_to(s.cr, s.x + s.w + 10, s.y + s.h + 10);
  cairo_line_to(s.cr, s.x - 10, s.y + s.h + 10);
  cairo_close_path(s.cr);
  p.fillLinear(0, ground - s.h * 0.08, 0, s.y + s.h,
               {{0, Color::hex(0x4a3424).mix(s.pal.groundNear, 0.3)},
                {1, Color::hex(0x140c08).mix(s.pal.shadow, 0.5)}});
  for (int i = 0; i < 50; ++i) {
    p.ellipse(s.X(s.rng.unit()), s.Y(s.rng.range(0.62, 1.0)), s.rng.range(2, 6),
              s.rng.range(1.5, 3.5));
    p.fill(Color::hex(0x8a6a50, s.rng.range(0.1, 0.3)));
  }
  // The web of roots, as wide as the crown above it, glowing with what holds it.
  p.glow(x, ground + s.h * 0.16, s.w * 0.5, s.pal.accent2, 0.25);
  const Color root = kBark.mix(s.pal.accent2, 0.3);
  cairo_save(s.cr);
  // The clip lies slightly below the surface, so roots that spread almost sideways cannot break
  // out above the grass.
  slope(s.h * 0.012);
  cairo_line_to(s.cr, s.x + s.w + 10, s.y + s.h + 10);
  cairo_line_to(s.cr, s.x - 10, s.y + s.h + 10);
  cairo_close_path(s.cr);
  cairo_clip(s.cr);
  for (int i = 0; i < 9; ++i) {
    // Here kPi / 2 points straight down. The outermost roots are turned 4 * 0.34 = 1.36 radians
    // away from it, close to level.
    const double a = kPi / 2 + (i - 4) * 0.34;
    branch(
        s, x + (i - 4) * 3, ground + 4, a, s.h * 0.09, 12, 3, root,
        [&](double tx, double ty) { p.sparkle(tx, ty, 4, s.pal.accent2, 0.55); }, 1.2);
  }
  cairo_restore(s.cr);
  // Grass on the slope, flattened by the wind.
  slope(0);
  p.stroke(Color::hex(0x4f8a3a).mix(s.pal.groundMid, 0.4), 5);
  for (int i = 0; i < 70; ++i) {
    const double t = s.rng.unit();
    const double gx = s.x + s.w * t;
    // Follows the hillside by a formula of its own, from 0.07 of the scene's height below ground
    // at the left to about 0.08 above it at the right. If the curve in slope changes, this has to
    // change too, or the blades will float or sink.
    const double gy = ground + s.h * 0.07 - (s.h * 0.15) * t + s.h * 0.02 * std::sin(t * 3);
    cairo_move_to(s.cr, gx, gy + 3);
    cairo_curve_to(s.cr, gx + 3 * wind, gy - 6, gx + 9 * wind, gy - 9, gx + 14 * wind, gy - 8);
    p.stroke(Color::hex(0x6aa84a).mix(s.pal.groundMid, 0.3), 1.6);
  }
  // The trunk, thick and furrowed, leaning a little into the wind.
  cairo_move_to(s.cr, x - hgt * 0.16, ground + 8);
  cairo_curve_to(s.cr, x - hgt * 0.07, ground - hgt * 0.12, x - hgt * 0.1, ground - hgt * 0.3,
                 x - hgt * 0.06, ground - hgt * 0.5);
  cairo_line_to(s.cr, x + hgt * 0.08, ground - hgt * 0.5);
  cairo_curve_to(s.cr, x + hgt * 0.1, ground - hgt * 0.3, x + hgt * 0.07, ground - hgt * 0.12,
                 x + hgt * 0.18, ground + 8);
  cairo_close_path(s.cr);
  p.fillLinear(x - hgt * 0.16, 0, x + hgt * 0.18, 0,
               {{0, kBark.lighter(0.25)}, {0.5, kBark}, {1, kBark.darker(0.5)}});
  for (int i = 0; i < 5; ++i) {
    const double fx = x + (i - 2) * hgt * 0.025;
    cairo_move_to(s.cr, fx, ground);
    cairo_curve_to(s.cr, fx + 3, ground - hgt * 0.2, fx - 3, ground - hgt * 0.35, fx + 2,
                   ground - hgt * 0.48);
    p.stroke(kBark.darker(0.5).withAlpha(0.5), 2);
  }
  // Limbs tossed downwind, the crown streaming after them.
  struct Tip {
    double x, y;
  };
  std::vector<Tip> tips;
  const double fork = ground - hgt * 0.48;
  for (int i = 0; i < 5; ++i) {
    // The limbs fan 0.9 radians to either side, and the wind then turns the whole fan. At wind 1
    // the leftmost leans 0.6 from upright and the rightmost 1.2.
    const double a = -kPi / 2 + (i - 2) * 0.45 + 0.3 * wind;
    branch(
        s, x + (i - 2) * hgt * 0.02, fork, a, hgt * 0.22, hgt * 0.07, 3, kBark,
        [&](double tx, double ty) {
          tips.push_back({tx, ty});
        },
        1.3);
  }
  const Color crown = Color::hex(0x3f7a34).mix(s.pal.groundMid, 0.4);
  // The dark, larger masses are all drawn before the lighter, smaller ones. In a single pass, the
  // dark mass of one tip would cover the lit mass of its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Tip& t : tips) {
      const double r = hgt * s.rng.range(0.09, 0.13) * (pass == 0 ? 1.1 : 0.8);
      const double bx = t.x + r * 0.4 * wind, by = t.y + (pass == 0 ? r * 0.2 : -r * 0.2);
      blob(s, bx, by, r * 1.25, r, 9, 0.15);
      const Color c = pass == 0 ? crown.darker(0.3) : crown;
      p.fillRadial(bx - r * 0.4, by - r * 0.5, r * 0.1, r * 1.4,
                   {{0, c.lighter(0.2)}, {1, c.darker(0.2)}});
    }
  }
  // Leaves over the masses, lit from above, so the crown reads as foliage.
  for (const Tip& t : tips) {
    for (int k = 0; k < 9; ++k) {
      const double a = s.rng.range(0, 2 * kPi), d = s.rng.range(0, hgt * 0.13);
      const double lx = t.x + std::cos(a) * d * 1.2 + hgt * 0.04 * wind, ly = t.y + std::sin(a) * d;
      p.leaf(lx, ly, 0.4 * wind + s.rng.range(-0.6, 0.6), hgt * 0.05, hgt * 0.024);
      // A negative sine means the leaf lies above its tip, where the light falls, so it gets the
      // lighter green.
      p.fill((std::sin(a) < 0 ? crown.lighter(0.2) : crown.darker(0.15)).withAlpha(0.85));
    }
  }
  // Leaves torn away and scattering.
  for (int i = 0; i < 40; ++i) {
    const double lx = x + s.rng.range(0.1, 0.6) * s.w * wind, ly = s.Y(s.rng.range(0.12, 0.55));
    p.leaf(lx, ly, s.rng.range(0, 6.28), s.rng.range(6, 11), 5);
    p.fill(crown.lighter(s.rng.range(0, 0.35)).withAlpha(0.9));
  }
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 120; ++i) {
    // Streaks may start left of the scene, because at the usual wind they slant to the right and
    // would otherwise leave that edge thin.
    const double rx = s.X(s.rng.range(-0.1, 1.0)), ry = s.Y(s.rng.range(0.05, 0.6));
    const double len = s.h * s.rng.range(0.03, 0.06);
    cairo_move_to(s.cr, rx, ry);
    cairo_line_to(s.cr, rx + len * 0.35 * wind, ry + len);
    p.stroke(s.pal.highlight.withAlpha(s.rng.range(0.15, 0.35)), 1.2);
  }
}

// The tree and its fruit are sized from hgt, the basket and its fruit from bw, so either group can
// be rescaled alone. The basket comes last because it stands in front of the meadow flowers.
void orchard(Scene& s) {
  Painter& p = s.p;
  const double x = s.X(s.arg("orchard", "x", 0.42)), ground = s.Y(s.arg("orchard", "ground", 0.74));
  const double hgt = s.h * s.arg("orchard", "size", 0.64);
  const Color ripe = Color::hex(0xf2a63a), red = Color::hex(0xd8483a);
  // A meadow in flower all round: no flower the less for its neighbour.
  cairo_rectangle(s.cr, s.x, ground, s.w, s.y + s.h - ground);
  p.fillLinear(0, ground, 0, s.y + s.h, {{0, s.pal.groundMid}, {1, s.pal.groundNear.darker(0.3)}});
  p.glow(x, ground - hgt * 0.5, hgt * 0.8, s.pal.light, 0.35);
  leafyTree(s, x, ground + 6, hgt, s.pal.accent.mix(s.pal.groundMid, 0.45), kBark, 15);
  // Fruit hanging in the crown, each a round, shaded fruit.
  for (int i = 0; i < 30; ++i) {
    // The square root spreads the fruit evenly, and 0.92 keeps it off the ellipse's edge. The
    // ellipse is written out here as shares of hgt, and nothing links it to leafyTree, so a change
    // in the tree's shape would not move the fruit.
    const double a = s.rng.range(0, 2 * kPi), d = std::sqrt(s.rng.unit()) * 0.92;
    const double fx = x + std::cos(a) * hgt * 0.37 * d,
                 fy = ground + 6 - hgt * 0.66 + std::sin(a) * hgt * 0.3 * d;
    fruit(s, fx, fy, hgt * 0.03, i % 4 == 0 ? red : ripe);
  }
  // Flowers through the grass.
  for (int i = 0; i < 46; ++i) {
    const double fy = ground + s.rng.range(0.01, 0.24) * s.h;
    // Depth into the meadow, close to 0 at the far edge and 1 at the near limit. Flowers grow with
    // it, up to a size of 8.5.
    const double k = (fy - ground) / (s.h * 0.24);
    const Color cols[] = {s.pal.highlight, Color::hex(0xf4d060), Color::hex(0xe88ab0),
                          Color::hex(0xa8b8f0)};
    flowerHead(s, s.X(s.rng.unit()), fy, 3.5 + 5 * k, 5, cols[i % 4], s.pal.light, s.rng.unit());
  }
  // The basket in front, full to overflowing, and what has spilled from it.
  const double bx = s.X(0.7), by = s.Y(0.9), bw = s.w * 0.34, bh = bw * 0.42;
  p.ellipse(bx, by + bh * 0.05, bw * 0.6, bh * 0.18);
  p.fill(Color::hex(0x000000, 0.35));
  const Color wicker = Color::hex(0xc0884a);
  // The upper half of a circle, as y grows downward. The handle is painted before the fruit and
  // the basket so that they hide its lower ends.
  cairo_arc(s.cr, bx, by - bh * 0.55, bw * 0.42, kPi * 1.02, kPi * 1.98);
  p.stroke(wicker.darker(0.25), bw * 0.045);
  // Heaped fruit, back row first.
  for (int row = 0; row < 3; ++row) {
    const int n = 5 - row;
    for (int i = 0; i < n; ++i) {
      // Rows hold 5, 4 and 3 fruits on a grid of five slots, each row moved in by half a slot. The
      // first sits at 0.1 to 0.9 of the span, the second at 0.2 to 0.8, the third at 0.3 to 0.7,
      // which piles them into a heap.
      const double fx = bx - bw * 0.36 + bw * 0.72 * (i + 0.5 + row * 0.5) / 5.0;
      const double fy = by - bh * 0.62 - row * bh * 0.22 + (i % 2) * bh * 0.05;
      fruit(s, fx, fy, bw * 0.085, (i + row) % 3 == 0 ? red : ripe);
    }
  }
  // Lays down the body's outline without painting it. It is needed twice, once to fill and once to
  // clip the weave. The body covers the lower part of the front fruit, which makes it look as if
  // it lies inside.
  auto basket = [&] {
    cairo_move_to(s.cr, bx - bw / 2, by - bh * 0.62);
    cairo_line_to(s.cr, bx + bw / 2, by - bh * 0.62);
    cairo_curve_to(s.cr, bx + bw * 0.48, by - bh * 0.2, bx + bw * 0.4, by, bx + bw * 0.32, by);
    cairo_line_to(s.cr, bx - bw * 0.32, by);
    cairo_curve_to(s.cr, bx - bw * 0.4, by, bx - bw * 0.48, by - bh * 0.2, bx - bw / 2,
                   by - bh * 0.62);
    cairo_close_path(s.cr);
  };
  basket();
  p.fillLinear(bx - bw / 2, 0, bx + bw / 2, 0,
               {{0, wicker.darker(0.35)}, {0.35, wicker.lighter(0.15)}, {1, wicker.darker(0.45)}});
  cairo_save(s.cr);
  basket();
  cairo_clip(s.cr);
  // Woven: rows of short strokes leaning one way, then the other.
  for (int r = 0; r < 6; ++r) {
    const double yy = by - bh * 0.56 + r * bh * 0.1;
    for (int i = 0; i < 18; ++i) {
      const double xx = bx - bw / 2 + i * bw / 17;
      cairo_move_to(s.cr, xx - 4, yy);
      cairo_line_to(s.cr, xx + 4, yy + bh * 0.08 * ((r + i) % 2 ? 1 : -1) * 0.4 + bh * 0.04);
      p.stroke(wicker.darker(0.45).withAlpha(0.6), 1.6);
    }
  }
  cairo_restore(s.cr);
  // The rim is stroked after the clip is gone, so its full thickness shows and covers the hard
  // edge between fruit and basket.
  cairo_move_to(s.cr, bx - bw / 2, by - bh * 0.62);
  cairo_line_to(s.cr, bx + bw / 2, by - bh * 0.62);
  p.stroke(wicker.lighter(0.2), bw * 0.05);
  // Fruit rolled out onto the grass, each with its shadow.
  const double spill[][3] = {{-0.62, 0.02, 0.08},
                             {-0.84, 0.06, 0.07},
                             {0.6, 0.03, 0.075},
                             {-1.12, -0.1, 0.06},
                             {-1.45, 0.04, 0.055}};
  for (const auto& f : spill) {
    const double fx = bx + f[0] * bw, fy = by + f[1] * bw, r = f[2] * bw;
    p.ellipse(fx + r * 0.2, fy + r * 0.85, r * 1.1, r * 0.3);
    p.fill(Color::hex(0x000000, 0.35));
    fruit(s, fx, fy, r, f[0] < -1.3 ? red : ripe);
  }
}

// Reflects whatever is on the canvas at the time of the call, so anything that should appear in
// the water has to be drawn before it, and anything in front of the water after it.
void mirror(Scene& s) {
  // Still water holds a perfect picture of everything above it: the scene so far, turned
  // over at the shore line and darkened.
  const double top = s.horizon;
  cairo_surface_t* target = cairo_get_target(s.cr);
  // Pending drawing must reach the surface before its pixels are read. The target is borrowed from
  // the context and is not released here; it has to be an image surface, as the size calls below
  // report 0 for other kinds.
  cairo_surface_flush(target);
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  // The picture is copied because the canvas would otherwise be read and written at once while it
  // is painted onto itself.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* c = cairo_create(copy);
  cairo_set_source_surface(c, target, 0, 0);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_save(s.cr);
  cairo_rectangle(s.cr, s.x, top, s.w, s.y + s.h - top);
  cairo_clip(s.cr);
  cairo_matrix_t m;
  // Maps y to 2 * top - y and leaves x alone. With top at 300, row 290 lands on 310 and the shore
  // line stays put. The copy is placed at the origin, so this relies on drawing units being the
  // same as surface pixels.
  cairo_matrix_init(&m, 1, 0, 0, -1, 0, 2 * top);
  // A second save inside the first, so that the flip ends with the picture while the clip to the
  // water stays on for the tint and the ripples.
  cairo_save(s.cr);
  cairo_transform(s.cr, &m);
  cairo_set_source_surface(s.cr, copy, 0, 0);
  cairo_paint(s.cr);
  cairo_restore(s.cr);
  cairo_rectangle(s.cr, s.x, top, s.w, s.y + s.h - top);
  s.p.fillLinear(0, top, 0, s.y + s.h,
                 {{0, s.pal.skyTop.withAlpha(0.25)}, {1, s.pal.shadow.withAlpha(0.7)}});
  // A few long, faint lines: the water barely moving.
  for (int i = 0; i < 16; ++i) {
    const double t = s.rng.unit();
    // Squaring t crowds the lines towards the shore, as distance does: t = 0.5 gives a line only a
    // quarter of the way down.
    const double y = top + 4 + (s.y + s.h - top) * t * t;
    const double len = s.w * s.rng.range(0.08, 0.3);
    const double x = s.X(s.rng.unit());
    cairo_move_to(s.cr, x - len / 2, y);
    cairo_line_to(s.cr, x + len / 2, y);
    s.p.stroke(s.pal.highlight.withAlpha(0.1 + 0.08 * t), 1 + t);
  }
  cairo_restore(s.cr);
  // The shore line straddles the edge of the water, so it is drawn after the clip is lifted;
  // otherwise its upper half would be lost.
  cairo_move_to(s.cr, s.x, top);
  cairo_line_to(s.cr, s.x + s.w, top);
  s.p.stroke(s.pal.light.withAlpha(0.35), 1.2);
  cairo_surface_destroy(copy);
}

void valley(Scene& s) {
  Painter& p = s.p;
  // Layer after layer of country, each nearer one darker, down to the hill we stand on, with
  // a river wandering from side to side down the valleys between them.
  const int layers = static_cast<int>(s.arg("valley", "layers", 5));
  const double far = s.horizon, nearTop = s.Y(s.arg("valley", "near", 0.78));
  std::vector<std::pair<double, double>> centre;
  const int steps = 120;
  // The river's centre line, from the horizon to the near hill. Its swings widen with t, and t * t
  // packs the far bends together. The height increases from point to point as long as nearTop lies
  // below the horizon, so a range of depths always picks one unbroken run.
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    centre.push_back({s.X(0.5 + 0.42 * std::sin(t * 2.6 * kPi + 0.4) * (0.35 + 0.65 * t)),
                      far + 3 + (nearTop - far) * t * t});
  }
  // The stretch of river whose centre lies between two depths, as a ribbon.
  auto river = [&](double y0, double y1) {
    int from = -1, to = -1;
    for (int i = 0; i <= steps; ++i) {
      if (centre[i].second < y0 || centre[i].second > y1) continue;
      if (from < 0) from = i;
      to = i;
    }
    // Nothing is drawn when fewer than two points fall between the two depths, as happens if the
    // range is very thin.
    if (from < 0 || to <= from) return;
    // Takes in one more point at each end, so the ribbon reaches past the limits and no gap opens
    // between a stretch and the ridge that should hide its end.
    from = std::max(0, from - 1);
    to = std::min(steps, to + 1);
    // Walks down one bank and back up the other, so the points form a single closed outline. Only
    // the very first point starts the path.
    for (double d : {-1.0, 1.0}) {
      for (int k = 0; k <= to - from; ++k) {
        const int i = d < 0 ? from + k : to - k;
        const double t = static_cast<double>(i) / steps;
        // The direction comes from the points on either side, or from the point itself at the ends
        // of the line. Turned by a right angle and scaled to half the width, it gives the bank.
        // len is not zero, because neighbouring points differ in height.
        const auto& a = centre[std::max(0, i - 1)];
        const auto& b = centre[std::min(steps, i + 1)];
        const double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
        // Half the river's width, growing from 0.002 to 0.01 of the scene's height as it comes
        // nearer.
        const double half = s.h * (0.002 + 0.008 * t);
        const double x = centre[i].first - dy / len * half * d;
        const double y = centre[i].second + dx / len * half * d;
        if (k == 0 && d < 0)
          cairo_move_to(s.cr, x, y);
        else
          cairo_line_to(s.cr, x, y);
      }
    }
    cairo_close_path(s.cr);
    p.fillLinear(0, far, 0, nearTop,
                 {{0, s.pal.light.withAlpha(0.95)}, {1, s.pal.highlight.mix(s.pal.skyLow, 0.4)}});
  };
  double previous = far;
  for (int i = 0; i < layers; ++i) {
    const double t = static_cast<double>(i) / (layers - 1);
    // Ridges crowd near the horizon and spread out towards us. With five layers they lie at 0.08,
    // 0.13, 0.28, 0.53 and 0.88 of the way to the near hill.
    const double base = far + (nearTop - far) * (0.08 + 0.8 * t * t) + 2;
    const Color c =
        s.pal.groundFar.mix(s.pal.horizon, 0.5 * (1 - t)).mix(s.pal.groundNear, t * 0.75);
    // Has to come before this layer's ridge and after the one behind: the water then lies over the
    // farther land, while the nearer ridge hides its lower end.
    river(previous - s.h * 0.03, base);
    p.ridge(s.x - 10, s.x + s.w + 10, base, s.h * (0.012 + 0.03 * t), s.y + s.h + 10,
            s.rng.range(0, 6.28), 0.9 + 0.5 * t);
    p.fillLinear(0, base - s.h * 0.04, 0, base + s.h * 0.2, {{0, c}, {1, c.darker(0.35)}});
    // Woods along the ridges.
    for (int k = 0; k < 10 + 4 * i; ++k) {
      const double tx = s.X(s.rng.unit());
      pine(s, tx, base + s.h * (0.01 + 0.02 * t), s.h * (0.015 + 0.035 * t), c.darker(0.35));
    }
    previous = base;
  }
  // The last stretch has no ridge in front of it. It is drawn past the end of the centre line, and
  // the hill that follows covers its foot.
  river(previous - s.h * 0.03, nearTop + s.h * 0.1);
  // The hill in front, where the one looking out stands.
  cairo_move_to(s.cr, s.x - 10, s.y + s.h + 10);
  cairo_line_to(s.cr, s.x - 10, nearTop - s.h * 0.02);
  cairo_curve_to(s.cr, s.X(0.2), nearTop - s.h * 0.04, s.X(0.45), nearTop - s.h * 0.01, s.X(0.7),
                 nearTop + s.h * 0.04);
  cairo_curve_to(s.cr, s.X(0.85), nearTop + s.h * 0.07, s.X(1.0), nearTop + s.h * 0.1,
                 s.x + s.w + 10, nearTop + s.h * 0.12);
  cairo_line_to(s.cr, s.x + s.w + 10, s.y + s.h + 10);
  cairo_close_path(s.cr);
  p.fillLinear(0, nearTop, 0, s.y + s.h, {{0, s.pal.groundNear}, {1, s.pal.shadow}});
  Person q;
  q.back = true;
  q.height = s.h * s.arg("valley", "figure", 0.24);
  q.x = s.X(s.arg("valley", "x", 0.3));
  // The height is fitted to the hill's outline near the default x of 0.3. Setting a different x
  // moves the figure sideways only, so on the falling right side it would no longer meet the
  // ground.
  q.y = nearTop - s.h * 0.035 - q.height + q.height * 0.068;
  q.robe = s.pal.shadow.mix(s.pal.skyMid, 0.35);
  q.skin = q.robe;
  q.hair = s.pal.shadow.mix(s.pal.skyMid, 0.2);
  q.rim = s.pal.light;
  q.rimAlpha = 0.8;
  q.hairStyle = Person::Hair::kLong;
  q.robe = s.pal.skyMid.mix(s.pal.shadow, 0.25);
  q.mantle = s.pal.accent.mix(s.pal.shadow, 0.55);
  q.hair = Color::hex(0x5a3a24);
  q.skin = Color::hex(0xe0b090);
  // Looking out over the valley, one hand raised towards the far light.
  q.rightHand = Person::Point{q.x + q.height * 0.26, q.shoulderY() + q.height * 0.02};
  q.draw(s);
}

}  // namespace artgen::motifs
