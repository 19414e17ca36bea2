// Sky and light: suns, moons, stars, clouds and what shines or flies up there.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

// Paints lights and flying things one motif at a time, each reading its own named arguments with
// defaults and adding to whatever is already on the surface. Positions usually arrive as fractions
// of the scene and are turned into drawing coordinates, while sun rays, beams and the opened
// heaven can start from the scene's shared light point. Soft glows go down before solid shapes, so
// the order within a motif matters. Scatter mostly comes from the scene's random generator, which
// ties a motif's details to what was drawn before it.
void sun(Scene& s) {
  Painter& p = s.p;
  double x = s.lightX, y = s.lightY;
  s.argPair("sun", "at", &x, &y);
  // The default is already in drawing coordinates, whereas a given pair is in fractions, so only a
  // given one is converted. Converting both would throw the default far off.
  if (s.desc.params.count("sun.at")) x = s.X(x), y = s.Y(y);
  const double r = s.arg("sun", "r", 0.15) * s.w;
  const int nrays = static_cast<int>(s.arg("sun", "rays", 28));
  const Color core = s.pal.light.lighter(0.5);
  p.glow(x, y, r * 5.0, s.pal.light, 0.55);
  p.glow(x, y, r * 2.6, s.pal.accent2.mix(s.pal.light, 0.4), 0.6);
  // Zero rays gives a plain disc, and the test also keeps kPi / nrays below from dividing by zero.
  if (nrays > 0) {
    p.rays(x, y, nrays, r * 0.9, r * 5.2, 0.07, s.pal.light, 0.35, s.arg("sun", "turn", 0.05));
    // The second, shorter set is turned by half the spacing, so with 28 rays each thin bright one
    // falls midway between two broad ones.
    p.rays(x, y, nrays, r * 0.9, r * 3.4, 0.035, core, 0.35,
           s.arg("sun", "turn", 0.05) + kPi / nrays);
  }
  p.glow(x, y, r * 1.5, Color::hex(0xffffff), 0.8);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  // A golden rim, so that a sun never passes for a moon.
  p.fillRadial(x, y, 0, r,
               {{0, Color::hex(0xffffff)},
                {0.55, Color::hex(0xfff6d8)},
                {0.88, s.pal.light.mix(Color::hex(0xffc850), 0.6)},
                {1, s.pal.light.mix(Color::hex(0xffa830), 0.65)}});
}

// The face is lit from the upper left, and its marks belong to the picture number instead of the
// scene's random sequence.
void moon(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.25;
  s.argPair("moon", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), r = s.arg("moon", "r", 0.12) * s.w;
  const Color face = s.pal.highlight.mix(s.pal.light, 0.3);
  p.glow(x, y, r * 4.5, s.pal.light, 0.45);
  p.glow(x, y, r * 1.8, face, 0.5);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  // The gradient centre is shifted 0.3 r up and left. The opposite rim lies about 1.42 r from it,
  // beyond the last stop at 1.2 r, so that edge keeps the darkest shade.
  p.fillRadial(x - r * 0.3, y - r * 0.3, r * 0.1, r * 1.2,
               {{0, Color::hex(0xffffff)}, {0.6, face}, {1, face.mix(s.pal.skyLow, 0.35)}});
  // A generator of its own gives the same craters for the same number and leaves s.rng untouched,
  // so adding a moon does not shift other random details.
  Rng craters(static_cast<uint64_t>(s.desc.number) * 31);
  for (int i = 0; i < 7; ++i) {
    // Centres stay within 0.7 r and crater radii below 0.2 r, so no mark can spill over the edge
    // of the disc.
    double a = craters.range(0, 2 * kPi), d = craters.range(0, 0.7) * r;
    p.ellipse(x + d * std::cos(a), y + d * std::sin(a), r * craters.range(0.08, 0.2),
              r * craters.range(0.07, 0.17));
    p.fill(s.pal.skyLow.withAlpha(0.16));
  }
}

// A full disc is painted and a second, smaller circle is erased from it, at an angle set by turn
// in radians. The glow is laid down beforehand and so still shows inside the bite.
void crescent(Scene& s) {
  Painter& p = s.p;
  double fx = 0.6, fy = 0.3;
  s.argPair("crescent", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), r = s.arg("crescent", "r", 0.2) * s.w;
  const double turn = s.arg("crescent", "turn", -0.5);
  p.glow(x, y, r * 3.4, s.pal.light, 0.4);
  // Drawing into a group confines the erasing to the moon; clearing directly on the surface would
  // punch a hole in the sky. The matching pop also brings back the previous operator, so the paint
  // that follows blends normally.
  cairo_push_group(s.cr);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  p.fillRadial(x - r * 0.4, y, r * 0.1, r * 1.1,
               {{0, Color::hex(0xffffff)}, {0.5, s.pal.highlight}, {1, s.pal.light}});
  cairo_set_operator(s.cr, CAIRO_OPERATOR_CLEAR);
  // The eraser reaches 0.42 r + 0.86 r = 1.28 r on its own side, past the rim, and only 0.44 r
  // past the centre on the other, leaving a crescent 0.56 r thick at its widest.
  cairo_arc(s.cr, x + r * 0.42 * std::cos(turn), y + r * 0.42 * std::sin(turn), r * 0.86, 0,
            2 * kPi);
  cairo_fill(s.cr);
  cairo_pop_group_to_source(s.cr);
  cairo_paint(s.cr);
}

// The beam lies lowest, then the four spikes, then an eight-pointed star with a small four-pointed
// one turned 45 degrees at its heart.
void guidingStar(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.22;
  s.argPair("star", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), r = s.arg("star", "r", 0.1) * s.w;
  p.glow(x, y, r * 6, s.pal.light, 0.5);
  p.glow(x, y, r * 2.2, s.pal.highlight, 0.7);
  // A beam falling from the star down to the land.
  cairo_move_to(s.cr, x - r * 0.15, y);
  cairo_line_to(s.cr, x + r * 0.15, y);
  cairo_line_to(s.cr, x + r * 2.2, s.horizon + s.h * 0.1);
  cairo_line_to(s.cr, x - r * 2.2, s.horizon + s.h * 0.1);
  cairo_close_path(s.cr);
  // The beam fades to nothing exactly where its shape ends, just past the horizon, so its wide
  // lower edge leaves no line across the land.
  p.fillLinear(0, y, 0, s.horizon + s.h * 0.1,
               {{0, s.pal.light.withAlpha(0.35)}, {1, s.pal.light.withAlpha(0)}});
  // Long spikes, then the star itself.
  for (int i = 0; i < 4; ++i) {
    const double a = i * kPi / 2;
    // Even steps point sideways and odd ones up and down, so the horizontal pair is the longer.
    const double len = (i % 2 == 0) ? r * 3.6 : r * 2.4;
    cairo_move_to(s.cr, x + std::cos(a + kPi / 2) * r * 0.09, y + std::sin(a + kPi / 2) * r * 0.09);
    cairo_line_to(s.cr, x + std::cos(a) * len, y + std::sin(a) * len);
    cairo_line_to(s.cr, x + std::cos(a - kPi / 2) * r * 0.09, y + std::sin(a - kPi / 2) * r * 0.09);
    cairo_close_path(s.cr);
    p.fill(s.pal.highlight.withAlpha(0.8));
  }
  p.star(x, y, r, r * 0.36, 8, 0);
  p.fillRadial(x, y, 0, r, {{0, Color::hex(0xffffff)}, {0.5, s.pal.highlight}, {1, s.pal.light}});
  p.star(x, y, r * 0.55, r * 0.22, 4, kPi / 4);
  p.fill(Color::hex(0xffffff, 0.9));
}

void clouds(Scene& s) {
  Painter& p = s.p;
  const int n = static_cast<int>(s.arg("clouds", "n", 4));
  const double band = s.arg("clouds", "y", 0.5);
  const double spread = s.arg("clouds", "spread", 0.12);
  const double size = s.arg("clouds", "size", 1.0);
  const double bright = s.arg("clouds", "bright", 0.5);
  // At bright 1 the tops take the pure highlight; lower values blend in more of the low sky.
  const Color top = s.pal.highlight.mix(s.pal.skyLow, 1 - bright);
  const Color bottom = s.pal.skyMid.mix(s.pal.skyLow, 0.4).withAlpha(0.85);
  for (int i = 0; i < n; ++i) {
    // Clouds are spread evenly and then nudged: with four of them the centres start at 0.125,
    // 0.375, 0.625 and 0.875, each moved by up to 0.08.
    const double fx = (i + 0.5) / n + s.rng.range(-0.08, 0.08);
    const double fy = band + s.rng.range(-spread, spread);
    const double cw = s.w * s.rng.range(0.32, 0.5) * size;
    const double ch = cw * s.rng.range(0.28, 0.38);
    // A dark, faint copy of the same size goes first, 2 right and 5 down, to serve as a soft
    // shadow.
    p.cloud(s.X(fx) + 2, s.Y(fy) + 5, cw, ch, s.rng, s.pal.shadow.withAlpha(0.2),
            s.pal.shadow.withAlpha(0.1));
    // The lit cloud gets a generator seeded by its index alone (77 for the first, 78 for the
    // next), separate from the scene's sequence that the shadow uses.
    Rng again(static_cast<uint64_t>(i) + 77);
    p.cloud(s.X(fx), s.Y(fy), cw, ch, again, top.withAlpha(0.92), bottom);
  }
}

void constellation(Scene& s) {
  Painter& p = s.p;
  const int n = static_cast<int>(s.arg("constellation", "n", 9));
  // One silver thread from the light at the foot of the sky, winding up through the stars it
  // ties together, with fainter threads running off to others.
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / (n - 1);
    // The points climb from 0.82 to 0.10 of the height while the sideways swing grows from 0.15 to
    // 0.30 of the width. Small random shifts keep the curve from looking mechanical.
    pts.push_back({s.X(0.5 + 0.3 * std::sin(t * 2.4 * kPi + 0.2) * (0.5 + 0.5 * t) +
                       s.rng.range(-0.03, 0.03)),
                   s.Y(0.82 - 0.72 * t + s.rng.range(-0.02, 0.02))});
  }
  const Color thread = s.pal.accent2.mix(s.pal.highlight, 0.6);
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  // Joins the points with a smooth curve through every one of them. At each point the tangent
  // follows the line between its two neighbours, and a sixth of that span places the control
  // point: neighbours at 0 and 120 around 60 give a control point at 80. At the ends the missing
  // neighbour is replaced by the end point itself.
  auto path = [&] {
    cairo_move_to(s.cr, pts[0].first, pts[0].second);
    for (int i = 0; i + 1 < n; ++i) {
      const auto& p0 = pts[std::max(0, i - 1)];
      const auto& p1 = pts[i];
      const auto& p2 = pts[i + 1];
      const auto& p3 = pts[std::min(n - 1, i + 2)];
      cairo_curve_to(s.cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                     p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6,
                     p2.first, p2.second);
    }
  };
  // A thin thread that sags by 0.12 of its length at the control points, so one 200 long has them
  // 24 below the straight line, and ends in a small star.
  auto side = [&](std::pair<double, double> a, std::pair<double, double> b, double alpha) {
    const double d = std::hypot(a.first - b.first, a.second - b.second);
    cairo_move_to(s.cr, a.first, a.second);
    cairo_curve_to(s.cr, a.first + (b.first - a.first) * 0.33,
                   a.second + (b.second - a.second) * 0.33 + d * 0.12,
                   a.first + (b.first - a.first) * 0.66,
                   a.second + (b.second - a.second) * 0.66 + d * 0.12, b.first, b.second);
    p.stroke(thread.withAlpha(alpha), 1.1);
    p.sparkle(b.first, b.second, 7, s.pal.highlight, 0.8);
  };
  // Only odd inner points send out a thread, four of them when n is 9. Each runs away from the
  // middle of the picture, so it does not cross the main curve's centre line.
  for (int i = 1; i + 1 < n; i += 2) {
    const double dir = pts[i].first < s.X(0.5) ? -1 : 1;
    side(pts[i], {pts[i].first + dir * s.w * s.rng.range(0.15, 0.25),
                  pts[i].second + s.h * s.rng.range(-0.08, 0.04)}, 0.45);
  }
  // The same curve is stroked twice, wide and faint and then narrow and bright, and has to be laid
  // again because stroking uses up the path.
  path();
  p.stroke(thread.withAlpha(0.15), 10);
  path();
  p.stroke(thread.withAlpha(0.95), 3.2);
  // The light it starts from, and a knot of light at every star it passes.
  p.glow(pts[0].first, pts[0].second, s.w * 0.2, s.pal.light, 0.9);
  p.sparkle(pts[0].first, pts[0].second, s.w * 0.05, Color::hex(0xffffff));
  // Starts at 1 because the first point already carries the large light.
  for (int i = 1; i < n; ++i) {
    const double r = i % 2 == 0 ? 15 : 11;
    p.sparkle(pts[i].first, pts[i].second, r, s.pal.highlight);
    cairo_arc(s.cr, pts[i].first, pts[i].second, r * 0.22, 0, 2 * kPi);
    p.fill(Color::hex(0xffffff));
  }
}

void rainbow(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(s.arg("rainbow", "x", 0.5));
  const double cy = s.Y(s.arg("rainbow", "y", 0.78));
  const double r = s.arg("rainbow", "r", 0.46) * s.w;
  const Color bands[] = {Color::hex(0xff6f6f), Color::hex(0xffa54f), Color::hex(0xffe066),
                         Color::hex(0x8ee07a), Color::hex(0x6ec6f0), Color::hex(0x9d86f0)};
  const double bw = r * 0.055;
  p.glow(cx, cy, r * 1.3, s.pal.light, 0.3);
  for (int i = 0; i < 6; ++i) {
    // Angles from pi to 2 pi are the upper half, since y grows downwards. Red is outermost, and
    // each following band moves in by one width.
    cairo_arc(s.cr, cx, cy, r - i * bw, kPi, 2 * kPi);
    // Bands are stroked 5 per cent wider than their spacing, so no sky shows through between two
    // colours.
    p.stroke(bands[i].mix(s.pal.highlight, 0.25).withAlpha(0.62), bw * 1.05);
  }
  cairo_arc(s.cr, cx, cy, r + bw * 0.6, kPi, 2 * kPi);
  p.stroke(s.pal.highlight.withAlpha(0.18), bw * 0.8);
}

void fireworks(Scene& s) {
  Painter& p = s.p;
  const int n = static_cast<int>(s.arg("fireworks", "n", 5));
  const Color cols[] = {s.pal.accent, s.pal.accent2, s.pal.highlight, s.pal.light,
                        s.pal.accent.mix(Color::hex(0xff6fa0), 0.5)};
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    // Each burst has its own slot across the middle 0.7 of the width, which spreads them out even
    // though the place within the slot is random.
    const double fx = 0.15 + 0.7 * (i + s.rng.range(0.1, 0.9)) / n;
    const double fy = s.rng.range(0.12, 0.45);
    const double x = s.X(fx), y = s.Y(fy);
    // The middle burst, index 2 of 5, is a third larger and leads the group.
    const double r = s.w * s.rng.range(0.12, 0.2) * (i == n / 2 ? 1.35 : 1.0);
    const Color c = cols[i % 5];
    // The rising trail.
    cairo_move_to(s.cr, x + s.rng.range(-20, 20), s.horizon);
    cairo_curve_to(s.cr, x, s.horizon - (s.horizon - y) * 0.5, x, y + r * 0.5, x, y + r * 0.15);
    // This sets only the gradient as source, so width and stroke are given by hand. The trail is
    // invisible at the horizon and strongest near the burst.
    p.linear(0, s.horizon, 0, y, {{0, c.withAlpha(0)}, {1, c.withAlpha(0.5)}});
    cairo_set_line_width(s.cr, 2);
    cairo_stroke(s.cr);
    p.glow(x, y, r * 1.6, c, 0.35);
    const int sparks = 22 + s.rng.below(10);
    for (int k = 0; k < sparks; ++k) {
      const double a = 2 * kPi * k / sparks + s.rng.range(-0.05, 0.05);
      const double len = r * s.rng.range(0.75, 1.0);
      // Every spark's end is lowered by 0.12 of its length, so the ring hangs a little as if
      // already falling.
      const double droop = len * 0.12;
      const double ex = x + std::cos(a) * len, ey = y + std::sin(a) * len + droop;
      cairo_move_to(s.cr, x + std::cos(a) * r * 0.2, y + std::sin(a) * r * 0.2);
      cairo_line_to(s.cr, ex, ey);
      p.linear(x, y, ex, ey, {{0, c.withAlpha(0)}, {0.6, c.withAlpha(0.7)}, {1, c.lighter(0.5)}});
      cairo_set_line_width(s.cr, 2.2);
      cairo_stroke(s.cr);
      cairo_arc(s.cr, ex, ey, 2.6, 0, 2 * kPi);
      p.fill(c.lighter(0.6));
    }
    p.sparkle(x, y, r * 0.25, Color::hex(0xffffff), 0.9);
  }
}

void shootingStars(Scene& s) {
  Painter& p = s.p;
  const int n = static_cast<int>(s.arg("shooting", "n", 4));
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    const double x = s.X(s.rng.range(0.3, 0.95)), y = s.Y(s.rng.range(0.05, 0.4));
    const double len = s.w * s.rng.range(0.25, 0.45);
    const double a = 0.5 + s.rng.range(-0.08, 0.08);
    // The tail lies up and to the right at roughly 24 to 33 degrees, so the star falls towards the
    // lower left. It may run past the right edge when the head is near it.
    const double tx = x + std::cos(a) * len, ty = y - std::sin(a) * len;
    cairo_move_to(s.cr, tx, ty);
    cairo_line_to(s.cr, x, y);
    p.linear(tx, ty, x, y,
             {{0, s.pal.highlight.withAlpha(0)}, {1, s.pal.highlight.withAlpha(0.9)}});
    cairo_set_line_width(s.cr, 3);
    cairo_stroke(s.cr);
    p.sparkle(x, y, 14, Color::hex(0xffffff));
  }
}

void birds(Scene& s) {
  const int n = static_cast<int>(s.arg("birds", "n", 7));
  double fx = 0.65, fy = 0.3;
  s.argPair("birds", "at", &fx, &fy);
  const double size = s.arg("birds", "size", 1.0) * s.w * 0.05;
  const Color c = s.arg("birds", "light", 0) > 0 ? s.pal.highlight : s.pal.shadow.withAlpha(0.85);
  for (int i = 0; i < n; ++i) {
    // Birds shrink along the flock, from full size for the leader to about 0.57 for the last of
    // seven.
    const double k = 1.0 - 0.5 * i / std::max(1, n);
    // Places along the two arms of a V, the leader at its point.
    const double rank = (i + 1) / 2, arm = i % 2 == 0 ? 1 : -1;
    const double x = s.X(fx) + arm * rank * size * 2.6 + s.rng.range(-0.3, 0.3) * size;
    const double y = s.Y(fy) + rank * size * 1.5 + s.rng.range(-0.3, 0.3) * size;
    const double b = size * k * s.rng.range(0.7, 1.2);
    const double flap = s.rng.range(-0.3, 0.4);
    // One closed outline: along the upper edge from the left wing tip to the right, then back
    // beneath the body. The same flap term is used at both tips, raising them by 0 to 0.7 of b, so
    // the wings stay level.
    cairo_move_to(s.cr, x - b, y - b * (0.3 + flap));
    cairo_curve_to(s.cr, x - b * 0.6, y - b * 0.5, x - b * 0.2, y - b * 0.25, x, y);
    cairo_curve_to(s.cr, x + b * 0.2, y - b * 0.25, x + b * 0.6, y - b * 0.5, x + b,
                   y - b * (0.3 + flap));
    cairo_curve_to(s.cr, x + b * 0.6, y - b * 0.3, x + b * 0.2, y - b * 0.05, x, y + b * 0.18);
    cairo_curve_to(s.cr, x - b * 0.2, y - b * 0.05, x - b * 0.6, y - b * 0.3, x - b,
                   y - b * (0.3 + flap));
    s.p.fill(c);
  }
}

// Angles are given as fractions of pi, and with y growing downwards the default range from 0.15 to
// 0.85 is a fan opening towards the ground.
void beams(Scene& s) {
  const int n = static_cast<int>(s.arg("beams", "n", 9));
  const double from = s.arg("beams", "from", 0.15) * kPi;
  const double to = s.arg("beams", "to", 0.85) * kPi;
  s.p.rays(s.lightX, s.lightY, n, 10, s.h * 1.1, s.arg("beams", "spread", 0.07), s.pal.light,
           s.arg("beams", "alpha", 0.28), 0, from, to);
}

// The beams come first so that glow, clouds and angels cover their bright origin. They still
// follow the arguments of the beams motif.
void heavens(Scene& s) {
  Painter& p = s.p;
  const double x = s.lightX, y = s.lightY;
  beams(s);
  p.glow(x, y, s.w * 0.5, s.pal.highlight, 0.8);
  // A ring of clouds parting around the light.
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    // Sweeps from 0.95 pi to 2.05 pi, an arch over the light whose ends dip just below the level
    // of its centre. The middle cloud, at 1.5 pi, lies 0.07 of the height above the light, and the
    // space underneath stays open.
    const double a = kPi * (0.95 + 1.1 * i / (n - 1));
    const double rx = s.w * 0.36, ry = s.h * 0.12;
    const double cx = x + std::cos(a) * rx, cy = y + std::sin(a) * ry + s.h * 0.05;
    const double cw = s.w * s.rng.range(0.3, 0.42);
    p.cloud(cx, cy, cw, cw * 0.36, s.rng, s.pal.highlight.withAlpha(0.95),
            s.pal.skyLow.mix(s.pal.skyMid, 0.5).withAlpha(0.9));
  }
  // Small winged figures in the light.
  const int angels = static_cast<int>(s.arg("heavens", "angels", 0));
  for (int i = 0; i < angels; ++i) {
    // A single angel stands in the middle; the general formula would divide zero by zero.
    const double t = angels == 1 ? 0.5 : static_cast<double>(i) / (angels - 1);
    const double ax = x + (t - 0.5) * s.w * 0.55;
    // The outer angels hang lower, 0.09 of the height below the light against 0.02 for one at the
    // centre, so the row follows the arch of clouds.
    const double ay = y + s.h * (0.02 + 0.07 * std::abs(t - 0.5) * 2);
    const double size = s.w * 0.16;
    p.glow(ax, ay + size * 0.3, size * 1.1, s.pal.light, 0.5);
    // Each calls in its own way: arms opened wide, a hand held out, both hands raised.
    Person a;
    a.height = size * 1.1;
    a.x = ax;
    a.y = ay - size * 0.05;
    a.robe = s.pal.highlight.mix(s.pal.accent, 0.1 + 0.1 * i);
    a.skin = Color::hex(0xf6dcc8);
    a.hair = i == 1 ? Color::hex(0xd8a848) : Color::hex(0x8a5a32);
    a.hairStyle = i == 2 ? Person::Hair::kBun : Person::Hair::kLong;
    a.rim = s.pal.light;
    a.rimAlpha = 0.8;
    a.face = i == 1 ? Person::Face::kSmile : Person::Face::kSerene;
    // Those on the left turn right and those on the right turn left, up to 0.4, so the row faces
    // its centre.
    a.turn = (0.5 - t) * 0.8;
    a.openHands = true;
    a.wingSpan = size * 0.75;
    a.wingBase = s.pal.highlight;
    a.wingTip = s.pal.accent.lighter(0.4);
    // Read only after height and y are set, because the hand targets below hang from it.
    const double sy = a.shoulderY();
    // The pose goes by index: the first gets only a right-hand target, the second both, and from
    // the third on only the left. In a group of three the outer two therefore reach inwards.
    if (i == 0) {
      a.rightHand = Person::Point{ax + a.height * 0.25, sy + a.height * 0.18};
    } else if (i == 1) {
      a.leftHand = Person::Point{ax - a.height * 0.27, sy + a.height * 0.12};
      a.rightHand = Person::Point{ax + a.height * 0.27, sy + a.height * 0.12};
    } else {
      a.leftHand = Person::Point{ax - a.height * 0.25, sy + a.height * 0.18};
    }
    a.draw(s);
  }
}

}  // namespace artgen::motifs
