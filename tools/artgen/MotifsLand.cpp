// Land, water and what grows there.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

const Color kWheat = Color::hex(0xe9c463);
const Color kBark = Color::hex(0x4a3222);

// Fills from top down to the lower edge of the picture and scatters 40 stones of varying opacity
// through it. The line along the surface is drawn last, so it lies over stones that touch the
// edge.
void soil(Scene& s, double top) {
  cairo_rectangle(s.cr, s.x, top, s.w, s.y + s.h - top);
  s.p.fillLinear(0, top, 0, s.y + s.h,
                 {{0, Color::hex(0x4a3424).mix(s.pal.groundNear, 0.35)},
                  {1, Color::hex(0x1c120c).mix(s.pal.shadow, 0.4)}});
  for (int i = 0; i < 40; ++i) {
    s.p.ellipse(s.X(s.rng.unit()), top + s.rng.unit() * (s.y + s.h - top), s.rng.range(2, 7),
                s.rng.range(1.5, 4));
    s.p.fill(Color::hex(0x8a6a50, s.rng.range(0.15, 0.4)));
  }
  cairo_move_to(s.cr, s.x, top);
  cairo_line_to(s.cr, s.x + s.w, top);
  s.p.stroke(s.pal.groundMid.lighter(0.2), 4);
}

}  // namespace

// Draws one curved limb and then calls itself for the limbs growing from its end. Above depth 2 a
// limb forks in two, at depths 2 and 1 in three, and at depth 0 it hands its end point to tip.
// Depth 2 thus gives 1 + 3 + 9 = 13 limbs with 9 tips, and depth 4 gives 2 * 2 * 3 * 3 = 36 tips.
// depth must start at 0 or more, since the recursion stops only on exactly 0.
void branch(Scene& s, double x, double y, double angle, double len, double width, int depth,
            const Color& c, const std::function<void(double, double)>& tip, double spread) {
  const double ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
  cairo_move_to(s.cr, x, y);
  // The control points leave the straight line by 0.15 radians at the start and 0.1 at the end,
  // which bends the limb slightly. The round cap below hides the joint with the next, thinner
  // limb.
  cairo_curve_to(s.cr, x + std::cos(angle + 0.15) * len * 0.4,
                 y + std::sin(angle + 0.15) * len * 0.4, ex - std::cos(angle - 0.1) * len * 0.3,
                 ey - std::sin(angle - 0.1) * len * 0.3, ex, ey);
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  s.p.stroke(c, width);
  if (depth == 0) {
    // tip is called on each outermost limb, so it must hold a callable even when nothing is to be
    // drawn there; an empty std::function throws when called.
    tip(ex, ey);
    return;
  }
  const int kids = depth > 2 ? 2 : 3;
  for (int i = 0; i < kids; ++i) {
    // The fan widens as depth falls, so the outer twigs spread more than the main limbs. With
    // spread 1, depth 3 turns its two limbs by 0.3 to either side, and depth 2 turns its three by
    // -0.42, 0 and 0.42, each before the random 0.15.
    const double fan = (0.9 - 0.1 * depth) * spread;
    const double a = angle + (kids == 2 ? (i == 0 ? -fan / 2 : fan / 2) : (i - 1) * fan * 0.6) +
                     s.rng.range(-0.15, 0.15);
    // Length shrinks by a random factor and width by a fixed one, so siblings differ in reach but
    // share a thickness.
    branch(s, ex, ey, a, len * s.rng.range(0.62, 0.78), width * 0.66, depth - 1, c, tip, spread);
  }
}

void flowerHead(Scene& s, double x, double y, double r, int petals, const Color& petal,
                const Color& centre, double rotation) {
  for (int i = 0; i < petals; ++i) {
    // The petals divide the full circle evenly, 72 degrees apart for five. Since all of them start
    // at the centre, the disc is painted afterwards to hide where they meet.
    const double a = rotation + 2 * kPi * i / petals;
    s.p.leaf(x, y, a, r, r * 0.7);
    s.p.fillLinear(x, y, x + std::cos(a) * r, y + std::sin(a) * r,
                   {{0, petal.darker(0.1)}, {1, petal.lighter(0.3)}});
  }
  cairo_arc(s.cr, x, y, r * 0.3, 0, 2 * kPi);
  s.p.fill(centre);
}

void pine(Scene& s, double x, double baseY, double height, const Color& c) {
  const int tiers = 5;
  cairo_rectangle(s.cr, x - height * 0.025, baseY - height * 0.15, height * 0.05, height * 0.15);
  s.p.fill(c.darker(0.3));
  for (int i = 0; i < tiers; ++i) {
    const double t = static_cast<double>(i) / tiers;
    // Tiers are built from the lowest upwards, with their lower edges at 0.1, 0.28, 0.46, 0.64 and
    // 0.82 heights. Each is 0.28 tall but the step is only 0.18, so each covers the point of the
    // one below. The topmost point reaches 1.1 heights, a little above the height asked for.
    const double ty = baseY - height * (0.1 + 0.9 * t);
    const double w = height * 0.32 * (1 - t * 0.8);
    cairo_move_to(s.cr, x, ty - height * 0.28);
    cairo_line_to(s.cr, x + w, ty);
    cairo_curve_to(s.cr, x + w * 0.5, ty - height * 0.03, x - w * 0.5, ty - height * 0.03, x - w,
                   ty);
    cairo_close_path(s.cr);
    // Each higher tier is a shade lighter, which keeps its edge visible against the one
    // underneath.
    s.p.fill(c.lighter(0.04 * i));
  }
}

// Paints a trunk, a dark backing for the crown, two passes of round clumps and then single leaves.
// blobs sets the density of both: 12 gives 24 clumps and 72 leaves, 4 gives 8 and 24. The random
// numbers come from s.rng, so a different count also alters what is drawn after the tree.
void leafyTree(Scene& s, double x, double baseY, double height, const Color& crown,
               const Color& trunk, int blobs) {
  Painter& p = s.p;
  // Trunk, widening at the foot.
  cairo_move_to(s.cr, x - height * 0.05, baseY);
  cairo_curve_to(s.cr, x - height * 0.03, baseY - height * 0.2, x - height * 0.035,
                 baseY - height * 0.4, x - height * 0.02, baseY - height * 0.55);
  cairo_line_to(s.cr, x + height * 0.02, baseY - height * 0.55);
  cairo_curve_to(s.cr, x + height * 0.035, baseY - height * 0.4, x + height * 0.03,
                 baseY - height * 0.2, x + height * 0.05, baseY);
  cairo_close_path(s.cr);
  p.fillLinear(x - height * 0.05, 0, x + height * 0.05, 0,
               {{0, trunk.lighter(0.15)}, {1, trunk.darker(0.3)}});
  // The crown is centred 0.66 heights above the foot, and the trunk ends at 0.55, well inside it.
  // The bower places its blossoms by the same 0.66, so the two have to change together.
  const double cy = baseY - height * 0.66, rx = height * 0.38, ry = height * 0.32;
  // This dark ellipse lies behind the clumps, so that gaps between them show shade and not the
  // sky.
  p.ellipse(x, cy, rx * 0.8, ry * 0.8);
  p.fill(crown.darker(0.3));
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < blobs; ++i) {
      const double a = 2 * kPi * i / blobs + s.rng.range(-0.2, 0.2);
      const double d = s.rng.range(0.35, 0.75);
      const double bx = x + std::cos(a) * rx * d, by = cy + std::sin(a) * ry * d;
      // The first pass is large and dark, the second a fifth smaller and lighter, so a dark edge
      // remains around the lit clumps.
      const double br = height * s.rng.range(0.14, 0.2) * (pass == 0 ? 1.0 : 0.8);
      cairo_arc(s.cr, bx, by, br, 0, 2 * kPi);
      const Color c = pass == 0 ? crown.darker(0.25) : crown;
      p.fillRadial(bx - br * 0.3, by - br * 0.4, br * 0.1, br * 1.1,
                   {{0, c.lighter(0.25)}, {1, c.darker(0.15)}});
    }
  }
  // Leaves over the crown so it reads as foliage, not as a cloud.
  for (int i = 0; i < blobs * 6; ++i) {
    // The square root spreads the leaves evenly over the area; without it they would crowd at the
    // middle. The factor 0.95 keeps their roots inside the ellipse.
    const double a = s.rng.range(0, 2 * kPi), d = std::sqrt(s.rng.unit()) * 0.95;
    const double lx = x + std::cos(a) * rx * d, ly = cy + std::sin(a) * ry * d;
    // shade is 0 at the top of the crown and 1 at the bottom. The colour goes from 0.3 lighter at
    // the top to 0.1 lighter just above the middle, then from 0.15 to 0.3 darker below it.
    const double shade = (ly - (cy - ry)) / (2 * ry);
    p.leaf(lx, ly, s.rng.range(0, 2 * kPi), height * 0.05, height * 0.025);
    p.fill((shade < 0.5 ? crown.lighter(0.3 - shade * 0.4) : crown.darker(shade * 0.3))
               .withAlpha(0.8));
  }
}

void waterSurface(Scene& s, double top, double bottom, const Color& deep, const Color& shine) {
  cairo_rectangle(s.cr, s.x, top, s.w, bottom - top);
  s.p.fillLinear(0, top, 0, bottom,
                 {{0, shine.mix(deep, 0.45)}, {0.25, deep}, {1, deep.darker(0.4)}});
  // Small horizontal glints, denser and thinner towards the horizon.
  for (int i = 0; i < 90; ++i) {
    const double t = s.rng.unit();
    // Squaring t crowds the glints towards the top edge: t = 0.5 lies only a quarter of the way
    // down. Length and thickness grow with the same t, so distant glints are short and fine.
    const double y = top + (bottom - top) * t * t;
    const double len = s.w * (0.02 + 0.08 * t) * s.rng.range(0.5, 1.5);
    const double x = s.X(s.rng.unit());
    cairo_move_to(s.cr, x - len / 2, y);
    cairo_line_to(s.cr, x + len / 2, y);
    s.p.stroke(shine.withAlpha(0.12 + 0.1 * s.rng.unit()), 1 + 1.5 * t);
  }
}

void reflection(Scene& s, double x, double top, double bottom, double width, const Color& c) {
  for (int i = 0; i < 34; ++i) {
    const double t = static_cast<double>(i) / 34;
    // The dashes follow the same squared spacing as the water, so the gaps open towards the
    // viewer. The last one, at t = 33/34, stops about 85 percent of the way to bottom.
    const double y = top + (bottom - top) * t * t * 0.9 + 4;
    const double len = width * (0.4 + t * 1.4) * s.rng.range(0.5, 1.2);
    const double dx = s.rng.range(-0.2, 0.2) * width * (1 + t);
    cairo_move_to(s.cr, x + dx - len / 2, y);
    cairo_line_to(s.cr, x + dx + len / 2, y);
    cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
    // Opacity falls from 0.75 to about 0.24 as the dashes grow wider and thicker, so the
    // reflection breaks up and fades as it comes nearer.
    s.p.stroke(c.withAlpha(0.75 * (1 - t * 0.7)), 2 + 3 * t);
  }
}

void hills(Scene& s) {
  const int n = static_cast<int>(s.arg("hills", "n", 3));
  const double amp = s.arg("hills", "amp", 0.05) * s.h;
  const double step = s.arg("hills", "step", 0.08) * s.h;
  const Color layers[3] = {s.pal.groundFar, s.pal.groundMid, s.pal.groundNear};
  for (int i = 0; i < n; ++i) {
    // A single hill would divide 0 by 0, so it gets t = 1 and is treated as the nearest one.
    const double t = n == 1 ? 1 : static_cast<double>(i) / (n - 1);
    // The index spreads the three ground colours over the layers: n = 3 picks 0, 1 and 2, and n =
    // 2 picks 0 and 1. From the fourth hill on the nearest colour is used, which also keeps the
    // index within the array.
    const Color c = i < 3 ? layers[std::min(2, i * 3 / n)] : s.pal.groundNear;
    const Color col = c.mix(s.pal.groundNear, t * 0.5);
    const double base = s.horizon + i * step;
    // The phase is drawn once per hill and passed to each ridge call below. Drawing it again for
    // one of them would give that outline a different crest.
    const double phase = s.rng.range(0, 6.28);
    s.p.ridge(s.x - 10, s.x + s.w + 10, base, amp * (1 - 0.3 * t), s.y + s.h + 10, phase, 0.8);
    s.p.linear(0, base - amp, 0, s.y + s.h,
               {{0, col.mix(s.pal.horizon, 0.25 * (1 - t))}, {1, col.darker(0.45)}});
    cairo_fill_preserve(s.cr);
    cairo_new_path(s.cr);
    s.p.ridge(s.x - 10, s.x + s.w + 10, base, amp * (1 - 0.3 * t), s.y + s.h + 10, phase, 0.8);
    cairo_save(s.cr);
    // The clip takes in the hill's own outline, so the light added next cannot spill into the sky.
    cairo_clip(s.cr);
    // Light along the crest.
    s.p.ridge(s.x - 10, s.x + s.w + 10, base + 3, amp * (1 - 0.3 * t), s.y + s.h + 10, phase, 0.8);
    // With the even-odd rule the area covered by both the rectangle and the lowered ridge is left
    // out. What remains inside the clip is the strip between the two ridges, 3 units high, and
    // only that is lit.
    cairo_set_fill_rule(s.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(s.cr, s.x - 20, s.y - 20, s.w + 40, s.h + 40);
    s.p.fill(s.pal.light.withAlpha(0.22));
    cairo_set_fill_rule(s.cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(s.cr);
  }
}

// Builds two ranges, the far one at full height and the near one at 0.65 of it, each as a random
// zigzag of alternating peaks and dips. Every range is filled first, then its snow is painted
// inside the same outline.
void mountains(Scene& s) {
  const double base = s.horizon + s.arg("mountains", "dy", 0.0) * s.h;
  const double height = s.arg("mountains", "height", 0.22) * s.h;
  for (int layer = 0; layer < 2; ++layer) {
    const double hk = layer == 0 ? 1.0 : 0.65;
    std::vector<std::pair<double, double>> pts;
    double x = s.x - 20;
    pts.push_back({x, base});
    bool up = true;
    // The loop goes on until a point lies at least 20 units past the right edge, so the range has
    // no visible end.
    while (x < s.x + s.w + 20) {
      x += s.w * s.rng.range(0.08, 0.16);
      // Peaks reach 0.55 to 1.0 of the range's height and dips 0.1 to 0.35. The two bands do not
      // overlap, so the outline keeps rising and falling in turn.
      const double y = up ? base - height * hk * s.rng.range(0.55, 1.0)
                          : base - height * hk * s.rng.range(0.1, 0.35);
      pts.push_back({x, y});
      up = !up;
    }
    auto outline = [&] {
      cairo_move_to(s.cr, pts[0].first, pts[0].second);
      for (const auto& q : pts) cairo_line_to(s.cr, q.first, q.second);
      cairo_line_to(s.cr, s.x + s.w + 20, s.y + s.h);
      cairo_line_to(s.cr, s.x - 20, s.y + s.h);
      cairo_close_path(s.cr);
    };
    const Color c = layer == 0 ? s.pal.groundFar.mix(s.pal.skyLow, 0.5) : s.pal.groundMid;
    outline();
    s.p.fillLinear(0, base - height, 0, base + s.h * 0.1,
                   {{0, c.lighter(0.15)}, {1, c.darker(0.3)}});
    // Snow on the higher peaks: the part of each slope near its top.
    cairo_save(s.cr);
    // The fill has used up the path, so the outline is laid down again as a clip. The snow shapes
    // have fixed slopes, and without the clip they would stick out beside steep peaks.
    outline();
    cairo_clip(s.cr);
    // The first and last points are skipped because they lie outside the picture and only anchor
    // the range.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      // y grows downwards, so a larger y is a lower point. With height 200 the near range needs a
      // peak at least 78 above base, while its peaks lie between 71.5 and 130, so the lowest stay
      // bare. Dips fall short of the limit in both ranges.
      if (pts[i].second > base - height * hk * 0.6) continue;
      const double px = pts[i].first, py = pts[i].second, d = height * 0.22;
      cairo_move_to(s.cr, px, py - 2);
      cairo_line_to(s.cr, px + d * 0.9, py + d);
      cairo_line_to(s.cr, px + d * 0.3, py + d * 0.8);
      cairo_line_to(s.cr, px, py + d * 1.1);
      cairo_line_to(s.cr, px - d * 0.4, py + d * 0.75);
      cairo_line_to(s.cr, px - d * 0.9, py + d);
      cairo_close_path(s.cr);
      s.p.fill(s.pal.highlight.withAlpha(layer == 0 ? 0.6 : 0.8));
    }
    cairo_restore(s.cr);
  }
}

void lake(Scene& s) {
  // Far shore, then still water that mirrors the sky and the moon.
  s.p.ridge(s.x - 10, s.x + s.w + 10, s.horizon, s.h * 0.02, s.horizon + 4, s.rng.range(0, 6), 1.2);
  s.p.fill(s.pal.groundNear);
  waterSurface(s, s.horizon + 3, s.y + s.h, s.pal.skyMid.mix(s.pal.shadow, 0.45),
               s.pal.skyLow.lighter(0.2));
  double mx = 0.5, my = 0.25;
  // The place and size are read from the settings of the moon, so that its mirror image follows
  // it.
  s.argPair("moon", "at", &mx, &my);
  const double r = s.arg("moon", "r", 0.12) * s.w;
  // The image lies as far below the horizon as the moon stands above it, shortened to 0.85: with
  // the horizon at 600 and the moon at 200 it falls at 940.
  const double ry = s.horizon + (s.horizon - s.Y(my)) * 0.85;
  if (s.arg("lake", "mirror", 1) > 0) {
    s.p.glow(s.X(mx), ry, r * 2.2, s.pal.light, 0.35);
    cairo_save(s.cr);
    // The clip begins where the water does, so the mirrored disc cannot climb over the shore when
    // the moon stands low.
    cairo_rectangle(s.cr, s.x, s.horizon + 3, s.w, s.h);
    cairo_clip(s.cr);
    // The disc is flattened to little more than half its width, as a shape lying on water seen at
    // a slant would be.
    s.p.ellipse(s.X(mx), ry, r * 0.95, r * 0.55);
    s.p.fill(s.pal.highlight.withAlpha(0.22));
    cairo_restore(s.cr);
    reflection(s, s.X(mx), ry - r, ry + r * 1.4, r * 1.1, s.pal.highlight);
  }
}

// Traces the left edge upwards, comes back down the right edge and fills between the two. The
// formulas for k, cxm and half appear three times, in edge, on the way back and for the stones,
// and have to stay the same, or the edges drift apart and the stones leave the path.
void path(Scene& s) {
  const double endX = s.X(s.arg("path", "x", 0.5));
  const double wind = s.arg("path", "wind", 0.18) * s.w;
  const double bottom = s.y + s.h + 5, top = s.horizon + s.arg("path", "dy", 0.02) * s.h;
  const double w0 = s.w * s.arg("path", "width", 0.34), w1 = s.w * 0.01;
  auto edge = [&](double side) {
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;  // 0 at bottom
      // The square root makes k grow slowly at first and fast at the end: t = 0.5 gives about
      // 0.29, t = 0.75 gives 0.5 and t = 1 gives 1. Height, centre and width all follow k, so they
      // reach the far end together.
      const double k = 1 - std::pow(1 - t, 0.5);
      const double y = bottom + (top - bottom) * k;
      // The sine makes one full swing to each side, and the factor 1 - t damps it, so the path
      // arrives exactly at endX.
      const double cxm = s.X(0.5) + (endX - s.X(0.5)) * k + wind * std::sin(t * 2 * kPi) * (1 - t);
      const double half = (w0 + (w1 - w0) * k) / 2;
      const double x = cxm + side * half;
      // Only the very first point starts the path; each later one has to continue it, so that the
      // outline can be filled as one shape.
      if (i == 0 && side < 0)
        cairo_move_to(s.cr, x, y);
      else
        cairo_line_to(s.cr, x, y);
    }
  };
  edge(-1);
  // Back down the other side.
  std::vector<std::pair<double, double>> right;
  {
    const int steps = 40;
    // Counting down brings the line from the far end back to the viewer. Counting up would jump to
    // the bottom first and make the outline cross itself.
    for (int i = steps; i >= 0; --i) {
      const double t = static_cast<double>(i) / steps;
      const double k = 1 - std::pow(1 - t, 0.5);
      const double y = bottom + (top - bottom) * k;
      const double cxm = s.X(0.5) + (endX - s.X(0.5)) * k + wind * std::sin(t * 2 * kPi) * (1 - t);
      const double half = (w0 + (w1 - w0) * k) / 2;
      cairo_line_to(s.cr, cxm + half, y);
    }
  }
  cairo_close_path(s.cr);
  const Color warm = s.pal.light.mix(Color::hex(0xf0d8a0), 0.5);
  s.p.linear(0, top, 0, bottom,
             {{0, warm.withAlpha(0.9)},
              {0.3, warm.mix(s.pal.groundFar, 0.35).withAlpha(0.7)},
              {1, warm.mix(s.pal.groundNear, 0.55).withAlpha(0.75)}});
  cairo_fill_preserve(s.cr);
  s.p.stroke(warm.withAlpha(0.35), 2);
  // Stones along the way.
  for (int i = 0; i < 14; ++i) {
    // Stopping at 0.7 keeps the stones in the nearer part, with k up to about 0.45, and off the
    // narrow far end.
    const double t = s.rng.range(0.05, 0.7);
    const double k = 1 - std::pow(1 - t, 0.5);
    const double y = bottom + (top - bottom) * k;
    const double cxm = s.X(0.5) + (endX - s.X(0.5)) * k + wind * std::sin(t * 2 * kPi) * (1 - t);
    const double half = (w0 + (w1 - w0) * k) / 2;
    // Nearer stones are larger: the radius goes from about 8.8 at t = 0.05 to 6.3 at t = 0.7.
    const double r = 3 + 6 * (1 - k);
    s.p.ellipse(cxm + s.rng.range(-0.8, 0.8) * half, y, r, r * 0.5);
    s.p.fill(warm.darker(0.35).withAlpha(0.35));
  }
}

void pines(Scene& s) {
  const int n = static_cast<int>(s.arg("pines", "n", 9));
  const double gap = s.arg("pines", "gap", 0.3);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < n; ++i) {
      double t = s.rng.unit();
      // Keep the middle clear for the view.
      const double fx = t < 0.5 ? t * (1 - gap) : gap + t * (1 - gap);
      // The far row stands 0.04 picture heights below the horizon and the near row 0.16. The far
      // one is drawn first, so the taller, darker near trees overlap it.
      const double base = s.horizon + s.h * ((row == 0 ? 0.04 : 0.16) + s.arg("pines", "dy", 0)) +
                          s.rng.range(0, 0.03) * s.h;
      const double hgt = s.h * (row == 0 ? 0.16 : 0.3) * s.rng.range(0.7, 1.2);
      const Color c = row == 0 ? s.pal.groundMid.darker(0.2) : s.pal.groundNear.darker(0.35);
      pine(s, s.X(fx), base, hgt, c);
    }
  }
}

void reeds(Scene& s) {
  const int n = static_cast<int>(s.arg("reeds", "n", 14));
  const Color c = s.pal.shadow.mix(s.pal.groundNear, 0.3);
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    const bool left = i % 2 == 0;
    const double fx = left ? s.rng.range(0.0, 0.2) : s.rng.range(0.8, 1.0);
    const double x = s.X(fx), base = s.y + s.h + 5;
    const double hgt = s.h * s.rng.range(0.18, 0.38);
    // Reeds on the left lean right and those on the right lean left, so both groups frame the
    // middle of the picture.
    const double lean = (left ? 1 : -1) * s.rng.range(0.02, 0.12) * hgt;
    cairo_move_to(s.cr, x, base);
    cairo_curve_to(s.cr, x, base - hgt * 0.5, x + lean * 0.5, base - hgt * 0.8, x + lean,
                   base - hgt);
    s.p.stroke(c, 3);
    // Each third reed carries a dark head near its tip and the rest a long leaf. With 14 reeds the
    // heads fall on numbers 0, 3, 6, 9 and 12, which puts them on both sides.
    if (i % 3 == 0) {
      s.p.ellipse(x + lean * 0.95, base - hgt * 0.93, 4.5, hgt * 0.07);
      s.p.fill(c.lighter(0.08));
    } else {
      s.p.leaf(x, base - hgt * 0.2, -kPi / 2 + (left ? 0.35 : -0.35), hgt * 0.6, 9,
               left ? 0.3 : -0.3);
      s.p.fill(c);
    }
  }
}

void meadow(Scene& s) {
  const double top = s.y + s.h * s.arg("meadow", "y", 0.88);
  const int n = static_cast<int>(s.arg("meadow", "n", 120));
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    const double x = s.X(s.rng.unit());
    // The feet are set 8 units lower than the random height, so some blades start below the edge
    // of the picture and its border looks overgrown.
    const double base = top + s.rng.unit() * (s.y + s.h - top) + 8;
    const double hgt = s.h * s.rng.range(0.03, 0.08);
    const double lean = s.rng.range(-0.3, 0.3) * hgt;
    cairo_move_to(s.cr, x, base);
    cairo_curve_to(s.cr, x, base - hgt * 0.6, x + lean * 0.6, base - hgt * 0.9, x + lean,
                   base - hgt);
    s.p.stroke(s.pal.groundNear.mix(s.pal.accent, 0.25 * s.rng.unit()), 2);
  }
  const int flowers = static_cast<int>(s.arg("meadow", "flowers", 14));
  for (int i = 0; i < flowers; ++i) {
    const double x = s.X(s.rng.unit()), y = top + s.rng.unit() * (s.y + s.h - top);
    // The flowers come after all the grass, so no blade crosses them. The random last argument
    // turns each head by up to 1 radian, which keeps them from looking stamped.
    flowerHead(s, x, y, s.rng.range(5, 9), 5, (i % 2) ? s.pal.highlight : s.pal.accent2,
               s.pal.light, s.rng.unit());
  }
}

void sprout(Scene& s) {
  Painter& p = s.p;
  const double x = s.X(s.arg("sprout", "x", 0.5));
  const double size = s.arg("sprout", "size", 1.0) * s.h;
  soil(s, s.horizon);
  // The seed, split open, with its first roots.
  const double sy = s.horizon + size * 0.12;
  p.glow(x, sy, size * 0.12, s.pal.light, 0.5);
  for (int i = 0; i < 5; ++i) {
    // The five roots fan around straight down, from 0.8 radians on one side to 0.8 on the other.
    const double a = kPi / 2 + (i - 2) * 0.4;
    // Depth 2 gives 13 limbs for each root. The empty lambda is needed because branch calls tip at
    // each end. The roots start inside the seed, which is painted afterwards and hides their upper
    // ends.
    branch(s, x, sy + size * 0.02, a, size * 0.05, 3.2, 2, Color::hex(0xe8dcc0),
           [](double, double) {});
  }
  p.ellipse(x, sy, size * 0.04, size * 0.028);
  p.fillRadial(x - size * 0.01, sy - size * 0.01, 0, size * 0.05,
               {{0, Color::hex(0xd9b07a)}, {1, Color::hex(0x7a5030)}});
  // Stem and two first leaves above the ground.
  const double top = s.horizon - size * 0.2;
  // The stem starts within the seed and is drawn after the soil, so its buried part stays visible
  // as in a cut through the ground.
  cairo_move_to(s.cr, x, sy - size * 0.02);
  cairo_curve_to(s.cr, x - size * 0.03, s.horizon - size * 0.05, x + size * 0.03,
                 s.horizon - size * 0.18, x, top);
  p.stroke(Color::hex(0x7cc45a), size * 0.02);
  p.glow(x, top, size * 0.3, s.pal.light, 0.7);
  for (double d : {-1.0, 1.0}) {
    // The left leaf takes kPi + 0.35, the mirror image of -0.35, and the bend changes sign with d,
    // so the pair is symmetrical.
    const double a = d > 0 ? -0.35 : kPi + 0.35;
    p.leaf(x, top, a, size * 0.17, size * 0.09, d * -0.15);
    p.fillLinear(x, top, x + d * size * 0.17, top,
                 {{0, Color::hex(0x4f9a3c)}, {1, Color::hex(0xa8e07c)}});
    cairo_move_to(s.cr, x, top);
    cairo_line_to(s.cr, x + d * size * 0.14, top - size * 0.05);
    p.stroke(Color::hex(0x3a7a2a, 0.6), 1.4);
  }
  // A dew drop catching the light.
  cairo_arc(s.cr, x + size * 0.12, top - size * 0.035, size * 0.012, 0, 2 * kPi);
  p.fill(Color::hex(0xffffff, 0.9));
  p.sparkle(x + size * 0.12, top - size * 0.035, size * 0.03, Color::hex(0xffffff));
}

void wheat(Scene& s) {
  Painter& p = s.p;
  const int n = static_cast<int>(s.arg("wheat", "n", 3));
  const Color gold = kWheat.mix(s.pal.light, 0.25);
  // Field of stubble and standing wheat behind.
  cairo_rectangle(s.cr, s.x, s.horizon, s.w, s.h);
  p.fillLinear(0, s.horizon, 0, s.y + s.h, {{0, gold.darker(0.2)}, {1, Color::hex(0x5a3a14)}});
  for (int i = 0; i < 160; ++i) {
    const double t = s.rng.unit();
    // The square packs the straws towards the horizon, and their height grows from 4 to 16 units
    // with the same t.
    const double y = s.horizon + (s.y + s.h - s.horizon) * t * t;
    const double x = s.X(s.rng.unit());
    cairo_move_to(s.cr, x, y);
    cairo_line_to(s.cr, x + s.rng.range(-2, 2), y - 4 - 12 * t);
    p.stroke(gold.lighter(0.2).withAlpha(0.5), 1 + t);
  }
  auto sheaf = [&](double cx, double base, double hgt) {
    cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
    // A sheaf stands on the spread feet of its stalks, bound at the middle, its ears heavy
    // and bowing outwards over the band.
    const double tie = base - hgt * 0.5;
    p.glow(cx, base - hgt * 0.7, hgt * 0.5, s.pal.light, 0.35);
    const int stalks = 25;
    for (int i = 0; i < stalks; ++i) {
      // Outer stalks first, so the middle ones lie on top.
      const int k = i % 2 == 0 ? i / 2 : stalks - 1 - i / 2;
      const double t = static_cast<double>(k) / (stalks - 1) - 0.5;
      const double bx = cx + t * hgt * 0.7, tx = cx + t * hgt * 0.85;
      // The middle stalk reaches 0.97 heights. The outermost, at t = 0.5, loses 0.3 of a height
      // and ends at 0.67, which gives the sheaf its rounded top.
      const double ty = base - hgt * 0.97 + t * t * hgt * 1.2;
      cairo_move_to(s.cr, bx, base);
      // Both control points pull the stalk close to the centre just below and above the tie, so
      // all of them squeeze through the band and spread again.
      cairo_curve_to(s.cr, cx + t * hgt * 0.16, tie + hgt * 0.12, cx + t * hgt * 0.12,
                     tie - hgt * 0.12, tx, ty);
      p.stroke(gold.mix(Color::hex(0x9a6a2a), 0.25 + 0.5 * std::abs(t)), 3.2);
      // The ear: a plump head of grain along the stalk's last stretch, with whiskers.
      const double a = std::atan2(ty - (tie - hgt * 0.08), tx - cx * 1.0 - t * hgt * 0.05);
      const double ex = tx + std::cos(a) * hgt * 0.02, ey = ty + std::sin(a) * hgt * 0.02;
      // The ear starts 0.2 heights back along that direction and is 0.22 long, so it covers the
      // end of the stalk.
      p.leaf(ex - std::cos(a) * hgt * 0.2, ey - std::sin(a) * hgt * 0.2, a, hgt * 0.22,
             hgt * 0.055);
      p.fillLinear(ex - std::cos(a) * hgt * 0.2, ey, ex, ey,
                   {{0, gold.darker(0.15)}, {1, gold.lighter(0.35)}});
      // Five points going back along the ear each send out two whiskers, 0.5 radians to either
      // side.
      for (int g = 0; g < 5; ++g) {
        const double gx = ex - std::cos(a) * hgt * 0.04 * g, gy = ey - std::sin(a) * hgt * 0.04 * g;
        for (double side : {-1.0, 1.0}) {
          cairo_move_to(s.cr, gx, gy);
          cairo_line_to(s.cr, gx + std::cos(a + side * 0.5) * hgt * 0.09,
                        gy + std::sin(a + side * 0.5) * hgt * 0.09);
          p.stroke(gold.lighter(0.4).withAlpha(0.7), 1);
        }
      }
    }
    // The twist of straw that binds it.
    p.roundedRect(cx - hgt * 0.12, tie - hgt * 0.018, hgt * 0.24, hgt * 0.036, hgt * 0.015);
    p.fillLinear(0, tie - hgt * 0.018, 0, tie + hgt * 0.018,
                 {{0, Color::hex(0xd8a24a)}, {1, Color::hex(0x9a6424)}});
    for (int k = 0; k < 6; ++k) {
      const double bx = cx - hgt * 0.1 + k * hgt * 0.04;
      cairo_move_to(s.cr, bx - hgt * 0.01, tie - hgt * 0.014);
      cairo_line_to(s.cr, bx + hgt * 0.01, tie + hgt * 0.014);
      p.stroke(Color::hex(0x8a5420).withAlpha(0.7), 1.2);
    }
  };
  for (int i = 0; i < n; ++i) {
    // A single sheaf would divide 0 by 0, so it is put in the middle with t = 0.5.
    const double t = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
    // depth is 1 in the middle and 0.5 at the ends. With three sheaves the middle one stands 0.22
    // picture heights below the horizon and is 0.37 tall, the outer ones 0.17 and 0.31, so it
    // looks nearest.
    const double depth = 1 - std::abs(t - 0.5);
    sheaf(s.X(0.2 + 0.6 * t), s.horizon + s.h * (0.12 + 0.1 * depth), s.h * (0.25 + 0.12 * depth));
  }
}

void house(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(s.arg("house", "x", 0.5)), base = s.horizon + s.h * 0.06;
  // Nearly every measure of the house comes from W, so it scales as one piece. base is the ground
  // line, and heights are subtracted from it.
  const double W = s.w * s.arg("house", "size", 0.42), Hh = W * 0.55;
  const Color wall = s.pal.accent2.mix(s.pal.groundFar, 0.35);
  const Color roof = Color::hex(0x7a3a2a).mix(s.pal.groundNear, 0.35);
  const Color warm = Color::hex(0xffd27a);
  p.glow(cx, base - Hh * 0.5, W * 1.2, warm, 0.35);
  // Chimney and its smoke.
  cairo_rectangle(s.cr, cx + W * 0.2, base - Hh - W * 0.38, W * 0.09, W * 0.25);
  p.fill(roof.darker(0.2));
  for (int i = 0; i < 6; ++i) {
    const double t = i / 5.0;
    p.glow(cx + W * (0.245 + 0.1 * std::sin(t * 5)), base - Hh - W * (0.45 + 0.35 * t),
           W * (0.05 + 0.07 * t), s.pal.highlight, 0.35 * (1 - t * 0.6));
  }
  cairo_rectangle(s.cr, cx - W / 2, base - Hh, W, Hh);
  p.fillLinear(cx - W / 2, 0, cx + W / 2, 0, {{0, wall.lighter(0.15)}, {1, wall.darker(0.25)}});
  // The eaves stand out 0.12 W beyond each wall and hang 4 units below its top, which covers the
  // joint.
  cairo_move_to(s.cr, cx - W * 0.62, base - Hh + 4);
  cairo_line_to(s.cr, cx, base - Hh - W * 0.42);
  cairo_line_to(s.cr, cx + W * 0.62, base - Hh + 4);
  cairo_close_path(s.cr);
  p.fillLinear(0, base - Hh - W * 0.42, 0, base - Hh,
               {{0, roof.lighter(0.2)}, {1, roof.darker(0.2)}});
  for (int i = 1; i < 5; ++i) {
    const double t = i / 5.0;
    // Each line is the roof triangle scaled by t from the ridge, the 4 units of the eaves
    // included, so its ends lie exactly on the sloping edges. t runs from 0.2 to 0.8 and leaves
    // out ridge and eaves.
    cairo_move_to(s.cr, cx - W * 0.62 * t, base - Hh - W * 0.42 * (1 - t) + 4 * t);
    cairo_line_to(s.cr, cx + W * 0.62 * t, base - Hh - W * 0.42 * (1 - t) + 4 * t);
    p.stroke(roof.darker(0.4).withAlpha(0.5), 1.5);
  }
  // Lit windows and the door.
  auto window = [&](double wx, double wy, double ww, double wh) {
    p.glow(wx + ww / 2, wy + wh / 2, ww * 1.6, warm, 0.6);
    cairo_rectangle(s.cr, wx, wy, ww, wh);
    p.fillRadial(wx + ww / 2, wy + wh / 2, 0, ww, {{0, Color::hex(0xfff6d0)}, {1, warm}});
    // Both bars go into one path as separate pieces and are drawn with a single stroke.
    cairo_move_to(s.cr, wx + ww / 2, wy);
    cairo_line_to(s.cr, wx + ww / 2, wy + wh);
    cairo_move_to(s.cr, wx, wy + wh / 2);
    cairo_line_to(s.cr, wx + ww, wy + wh / 2);
    p.stroke(roof.darker(0.3), 2);
  };
  window(cx - W * 0.4, base - Hh * 0.72, W * 0.18, W * 0.16);
  window(cx + W * 0.22, base - Hh * 0.72, W * 0.18, W * 0.16);
  window(cx - W * 0.07, base - Hh - W * 0.25, W * 0.14, W * 0.12);
  cairo_rectangle(s.cr, cx - W * 0.08, base - Hh * 0.62, W * 0.16, Hh * 0.62);
  p.fill(roof.darker(0.1));
  cairo_arc(s.cr, cx + W * 0.045, base - Hh * 0.3, 2, 0, 2 * kPi);
  p.fill(warm);
  // A light spilling from the door onto a path, and a fence.
  cairo_move_to(s.cr, cx - W * 0.08, base);
  cairo_line_to(s.cr, cx + W * 0.08, base);
  // The light leaves the door at its own width and opens to 0.3 W on each side. The fence starts
  // at the same distance, which keeps the way clear.
  cairo_line_to(s.cr, cx + W * 0.3, s.y + s.h);
  cairo_line_to(s.cr, cx - W * 0.3, s.y + s.h);
  cairo_close_path(s.cr);
  p.fillLinear(0, base, 0, s.y + s.h, {{0, warm.withAlpha(0.5)}, {1, warm.withAlpha(0.1)}});
  for (double d : {-1.0, 1.0}) {
    for (int i = 0; i < 5; ++i) {
      // Posts stand 0.14 W apart, each 4 units lower than the last. The rail below spans the same
      // four gaps and drops 4 * 4 = 16 units, so it crosses every post at the same height.
      const double fx = cx + d * (W * 0.3 + i * W * 0.14), fy = base + s.h * 0.05 + i * 4;
      cairo_rectangle(s.cr, fx - 3, fy - s.h * 0.05, 6, s.h * 0.05);
      p.fill(s.pal.groundNear.lighter(0.25));
    }
    cairo_move_to(s.cr, cx + d * W * 0.3, base + s.h * 0.03);
    cairo_line_to(s.cr, cx + d * (W * 0.3 + 4 * W * 0.14), base + s.h * 0.03 + 16);
    p.stroke(s.pal.groundNear.lighter(0.25), 3);
  }
}

void peak(Scene& s) {
  Painter& p = s.p;
  const double px = s.X(s.arg("peak", "x", 0.55)), py = s.Y(s.arg("peak", "y", 0.2));
  const double base = s.y + s.h + 5;
  // The points next to the summit are given relative to px and py, the others as fixed shares of
  // the picture. Moving the summit keeps its own shape and stretches only the slopes leading to
  // it.
  auto outline = [&] {
    cairo_move_to(s.cr, s.x - 10, base);
    cairo_line_to(s.cr, s.x - 10, s.Y(0.75));
    cairo_line_to(s.cr, s.X(0.2), s.Y(0.6));
    cairo_line_to(s.cr, s.X(0.32), s.Y(0.48));
    cairo_line_to(s.cr, px - s.w * 0.08, py + s.h * 0.08);
    cairo_line_to(s.cr, px, py);
    cairo_line_to(s.cr, px + s.w * 0.1, py + s.h * 0.12);
    cairo_line_to(s.cr, s.X(0.85), s.Y(0.5));
    cairo_line_to(s.cr, s.x + s.w + 10, s.Y(0.62));
    cairo_line_to(s.cr, s.x + s.w + 10, base);
    cairo_close_path(s.cr);
  };
  outline();
  p.fillLinear(s.x, py, s.x + s.w, base,
               {{0, s.pal.groundFar.lighter(0.15)},
                {0.6, s.pal.groundMid},
                {1, s.pal.groundNear.darker(0.3)}});
  // Sunlit face on the right-hand slope.
  cairo_save(s.cr);
  outline();
  // The clip stays on until the restore below, so the sunlit face, the ridges and the snow are all
  // cut off at the outline.
  cairo_clip(s.cr);
  cairo_move_to(s.cr, px, py);
  cairo_line_to(s.cr, s.x + s.w + 10, s.Y(0.55));
  cairo_line_to(s.cr, s.x + s.w + 10, base);
  cairo_line_to(s.cr, px + s.w * 0.12, base);
  cairo_curve_to(s.cr, px + s.w * 0.08, base - s.h * 0.3, px + s.w * 0.02, py + s.h * 0.2, px, py);
  cairo_close_path(s.cr);
  p.fillLinear(px, 0, s.x + s.w, 0,
               {{0, s.pal.light.withAlpha(0.08)},
                {0.3, s.pal.light.withAlpha(0.2)},
                {1, s.pal.light.withAlpha(0.12)}});
  // Ridges and gullies running down from the summit.
  for (int i = 0; i < 9; ++i) {
    const double t = (i + 0.5) / 9;
    // The lower ends run from just left of the picture to just right of it, so the lines fan out
    // over the full width of the slope.
    const double ex = s.x + s.w * (t * 1.2 - 0.1);
    cairo_move_to(s.cr, px + (ex - px) * 0.08, py + s.h * 0.04);
    cairo_curve_to(s.cr, px + (ex - px) * 0.4, py + s.h * 0.25, ex - (ex - px) * 0.1,
                   base - s.h * 0.3, ex, base);
    // Lines that end left of the summit are dark and the others light, in keeping with the sunlit
    // right-hand side. They are thinnest in the middle and thicken to either side.
    p.stroke((ex < px ? s.pal.shadow : s.pal.light).withAlpha(0.12), 3 + 3 * std::abs(t - 0.5));
  }
  cairo_move_to(s.cr, px, py - 2);
  cairo_line_to(s.cr, px + s.w * 0.07, py + s.h * 0.08);
  cairo_line_to(s.cr, px + s.w * 0.01, py + s.h * 0.06);
  cairo_line_to(s.cr, px - s.w * 0.05, py + s.h * 0.07);
  cairo_close_path(s.cr);
  p.fill(s.pal.highlight.withAlpha(0.85));
  cairo_restore(s.cr);
  // The climbing path, zigzagging up.
  cairo_move_to(s.cr, s.X(0.3), base);
  const double pts[][2] = {{0.62, 0.86}, {0.34, 0.74}, {0.6, 0.6}, {0.45, 0.45}, {0.58, 0.34}};
  for (const auto& q : pts) cairo_line_to(s.cr, s.X(q[0]), s.Y(q[1]));
  // The turns are fixed points, and only this last leg follows the summit, ending just below it.
  // It is drawn after the restore, so the mountain's outline does not cut it.
  cairo_line_to(s.cr, px, py + 4);
  cairo_set_line_join(s.cr, CAIRO_LINE_JOIN_ROUND);
  p.stroke(s.pal.light.withAlpha(0.6), 4);
  // The flag on the summit.
  cairo_move_to(s.cr, px, py + 2);
  cairo_line_to(s.cr, px, py - s.h * 0.09);
  p.stroke(s.pal.shadow, 3);
  cairo_move_to(s.cr, px + 1, py - s.h * 0.09);
  cairo_curve_to(s.cr, px + s.w * 0.05, py - s.h * 0.1, px + s.w * 0.07, py - s.h * 0.06,
                 px + s.w * 0.12, py - s.h * 0.075);
  cairo_line_to(s.cr, px + s.w * 0.09, py - s.h * 0.045);
  cairo_curve_to(s.cr, px + s.w * 0.06, py - s.h * 0.035, px + s.w * 0.04, py - s.h * 0.055, px + 1,
                 py - s.h * 0.045);
  cairo_close_path(s.cr);
  p.fill(s.pal.accent2);
  // A climber on the way up.
  Person q;
  q.height = s.h * 0.085;
  q.x = s.X(0.6);
  q.y = s.Y(0.56);
  q.robe = s.pal.accent.mix(s.pal.shadow, 0.3);
  q.mantle = s.pal.accent2.darker(0.2);
  q.skin = Color::hex(0xc68e64);
  q.hair = Color::hex(0x2a1a12);
  q.rim = s.pal.light;
  q.rimAlpha = 0.9;
  q.bareForearms = true;
  q.turn = 0.6;
  q.face = Person::Face::kCalm;
  q.flare = 0.8;
  // A staff planted on the slope, the other hand reaching up to the next hold.
  q.leftHand = Person::Point{q.x - q.height * 0.2, q.shoulderY() + q.height * 0.22};
  q.rightHand = Person::Point{q.x + q.height * 0.22, q.y - q.height * 0.02};
  cairo_move_to(s.cr, q.leftHand->x, q.leftHand->y - q.height * 0.15);
  cairo_line_to(s.cr, q.leftHand->x - q.height * 0.04, q.feetY());
  // The staff runs from above the hand down to the level of the feet and is drawn before the
  // figure, so the hand closes over it. The minimum of 1.5 keeps it visible in a small picture.
  p.stroke(Color::hex(0x6a4424), std::max(1.5, q.height * 0.025));
  q.draw(s);
}

void sunflowers(Scene& s) {
  Painter& p = s.p;
  // Position of a flower as shares of the picture, and its radius as a share of the width.
  struct F {
    double fx, fy, r;
  };
  const F fl[] = {{0.5, 0.42, 0.2},
                  {0.17, 0.62, 0.12},
                  {0.83, 0.58, 0.13},
                  {0.32, 0.8, 0.09},
                  {0.7, 0.84, 0.08}};
  const Color petal = Color::hex(0xffc83a).mix(s.pal.light, 0.15);
  for (const F& f : fl) {
    const double x = s.X(f.fx), y = s.Y(f.fy), r = f.r * s.w;
    cairo_move_to(s.cr, x, y);
    // The stem starts at the centre of the flower, and its top is hidden by the head painted
    // later. It runs 10 units past the lower edge.
    cairo_curve_to(s.cr, x + r * 0.2, y + r * 2, x - r * 0.2, y + r * 3, x, s.y + s.h + 10);
    p.stroke(Color::hex(0x4e8a34), r * 0.12);
    for (double d : {-1.0, 1.0}) {
      p.leaf(x, y + r * 1.9, d > 0 ? -0.3 : kPi + 0.3, r * 0.9, r * 0.45, -d * 0.2);
      p.fill(Color::hex(0x5c9e3e));
    }
    p.glow(x, y, r * 2.2, s.pal.light, 0.4);
    for (int ring = 0; ring < 2; ++ring) {
      const int n = 18;
      for (int i = 0; i < n; ++i) {
        // The second ring is turned by half a step, 10 degrees of the 20 between petals, so its
        // shorter, lighter petals fall into the gaps of the first.
        const double a = 2 * kPi * (i + ring * 0.5) / n;
        // Petals begin 0.4 r from the centre, and the dark disc of 0.45 r drawn afterwards covers
        // their roots. The first ring reaches 1.1 r, the second 1.02 r.
        p.leaf(x + std::cos(a) * r * 0.4, y + std::sin(a) * r * 0.4, a,
               r * (ring == 0 ? 0.7 : 0.62), r * 0.26);
        p.fillLinear(x, y, x + std::cos(a) * r, y + std::sin(a) * r,
                     {{0, petal.darker(ring == 0 ? 0.2 : 0.05)}, {1, petal.lighter(0.25)}});
      }
    }
    cairo_arc(s.cr, x, y, r * 0.45, 0, 2 * kPi);
    p.fillRadial(x, y, 0, r * 0.45, {{0, Color::hex(0x6a3a14)}, {1, Color::hex(0x3a1e0a)}});
    // Seeds in a golden-angle spiral.
    for (int i = 0; i < 70; ++i) {
      // Turning by about 137.5 degrees each time keeps the seeds from lining up in spokes, and the
      // square root spaces them evenly over the area. The last lies at about 0.4 r, so the whole
      // pattern stays within the disc.
      const double a = i * 2.39996, d = std::sqrt(i / 70.0) * r * 0.4;
      cairo_arc(s.cr, x + std::cos(a) * d, y + std::sin(a) * d, r * 0.022, 0, 2 * kPi);
      p.fill(Color::hex(0xb07a2a, 0.8));
    }
  }
}

void rose(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  double fx = 0.5, fy = 0.4;
  s.argPair("rose", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), R = s.arg("rose", "r", 0.3) * s.w * 0.8;
  const Color deep = Color::hex(0x9a1232), mid = Color::hex(0xd83a5a), light = Color::hex(0xff8aa0);
  const Color green = Color::hex(0x3f7a34), thorn = Color::hex(0x7a3a2a);
  // The stem, its leaves and its thorns, which the rose keeps as it opens.
  const double sx0 = x, sy0 = y + R * 0.55;
  // Gives the point at t on the same curve that is stroked as the stem below, so leaves and thorns
  // can be attached to it. The control points are written out in both places; if only one is
  // changed, the leaves and thorns float beside the stem.
  auto stemAt = [&](double t, double* px, double* py) {
    const double u = 1 - t;
    const double c1x = x - R * 0.25, c1y = y + R * 1.6, c2x = x + R * 0.25, c2y = y + R * 2.4;
    const double ex = x, ey = s.y + s.h + 10;
    *px = u * u * u * sx0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * ex;
    *py = u * u * u * sy0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ey;
  };
  cairo_move_to(cr, sx0, sy0);
  cairo_curve_to(cr, x - R * 0.25, y + R * 1.6, x + R * 0.25, y + R * 2.4, x, s.y + s.h + 10);
  p.stroke(green, R * 0.085);
  for (double d : {-1.0, 1.0}) {
    double lx = 0, ly = 0;
    // The two leaves leave the stem at different heights, the right one at 0.3 and the left one
    // further down at 0.48.
    stemAt(d > 0 ? 0.3 : 0.48, &lx, &ly);
    p.leaf(lx, ly, d > 0 ? -0.5 : kPi + 0.5, R * 0.75, R * 0.36, -d * 0.12);
    p.fillLinear(lx, ly, lx + d * R * 0.6, ly - R * 0.3,
                 {{0, Color::hex(0x2f6a2a)}, {1, Color::hex(0x7ab85a)}});
    cairo_move_to(cr, lx, ly);
    cairo_line_to(cr, lx + d * R * 0.6, ly - R * 0.3);
    p.stroke(Color::hex(0x2a5a24, 0.6), 1.5);
  }
  int side = 1;
  for (double t : {0.12, 0.22, 0.38, 0.55, 0.66, 0.8}) {
    double tx = 0, ty = 0;
    stemAt(t, &tx, &ty);
    const double w = R * 0.06, len = R * 0.25;
    // The thorn has a broad base on the stem, from 1.4 w above the point to 1.6 w below it, and
    // narrows to a tip one len out and a little upwards.
    cairo_move_to(cr, tx + side * w * 0.3, ty - w * 1.4);
    cairo_curve_to(cr, tx + side * len * 0.5, ty - w * 0.6, tx + side * len * 0.8, ty - len * 0.35,
                   tx + side * len, ty - len * 0.55);
    cairo_curve_to(cr, tx + side * len * 0.7, ty, tx + side * len * 0.4, ty + w * 1.2,
                   tx + side * w * 0.3, ty + w * 1.6);
    cairo_close_path(cr);
    p.fillLinear(tx, ty, tx + side * len, ty - len * 0.5, {{0, green}, {1, thorn}});
    side = -side;
  }
  p.glow(x, y, R * 2.6, s.pal.light, 0.55);
  // The green sepals under the bloom.
  for (double a : {-2.3, -0.85, 0.3, 2.85}) {
    p.leaf(x, y + R * 0.5, kPi / 2 + a * 0.45, R * 0.5, R * 0.14, 0.1);
    p.fill(green.darker(0.1));
  }
  // A higher t makes a petal lighter at both ends. The calls below go from 0.3 for the outer
  // petals to 0.6 for the inner ones, so the flower brightens towards the viewer. The shape is
  // laid down again before the stroke, since the fill comes first.
  auto petal = [&](double px, double py, double ang, double len, double wid, double t) {
    p.leaf(px, py, ang, len, wid, 0);
    p.fillLinear(px, py, px + std::cos(ang) * len, py + std::sin(ang) * len,
                 {{0, deep.mix(mid, t)}, {1, mid.mix(light, 0.3 + t * 0.5)}});
    p.leaf(px, py, ang, len, wid, 0);
    p.stroke(deep.darker(0.3).withAlpha(0.45), 1.2);
  };
  // The open outer petals behind, the cup in front, the rolled heart at the top.
  for (double a : {-2.6, -2.0, -1.15, -0.55})
    petal(x, y + R * 0.35, a, R * 1.15, R * 0.95, 0.3);
  petal(x, y + R * 0.4, -kPi / 2, R * 1.2, R * 0.9, 0.45);
  for (double d : {-1.0, 1.0}) petal(x + d * R * 0.05, y + R * 0.45, -kPi / 2 + d * 0.75, R * 0.95, R * 0.75, 0.6);
  // The cup.
  cairo_move_to(cr, x - R * 0.78, y - R * 0.12);
  cairo_curve_to(cr, x - R * 0.75, y + R * 0.45, x - R * 0.3, y + R * 0.62, x, y + R * 0.62);
  cairo_curve_to(cr, x + R * 0.3, y + R * 0.62, x + R * 0.75, y + R * 0.45, x + R * 0.78, y - R * 0.12);
  cairo_curve_to(cr, x + R * 0.4, y + R * 0.05, x - R * 0.4, y + R * 0.05, x - R * 0.78, y - R * 0.12);
  cairo_close_path(cr);
  p.fillLinear(0, y - R * 0.1, 0, y + R * 0.62, {{0, light.lighter(0.1)}, {0.5, mid}, {1, deep}});
  cairo_move_to(cr, x - R * 0.78, y - R * 0.12);
  // This is the upper edge of the cup in the opposite direction, with the same control points, so
  // the light lies exactly on the rim.
  cairo_curve_to(cr, x - R * 0.4, y + R * 0.05, x + R * 0.4, y + R * 0.05, x + R * 0.78, y - R * 0.12);
  p.stroke(light.lighter(0.35), 2);
  // The rolled centre seen over the rim of the cup.
  cairo_move_to(cr, x - R * 0.32, y - R * 0.08);
  cairo_curve_to(cr, x - R * 0.3, y - R * 0.42, x + R * 0.3, y - R * 0.42, x + R * 0.32, y - R * 0.08);
  cairo_curve_to(cr, x + R * 0.15, y, x - R * 0.15, y, x - R * 0.32, y - R * 0.08);
  p.fillLinear(0, y - R * 0.4, 0, y, {{0, mid}, {1, deep.darker(0.2)}});
  cairo_move_to(cr, x - R * 0.2, y - R * 0.18);
  cairo_curve_to(cr, x - R * 0.1, y - R * 0.32, x + R * 0.15, y - R * 0.3, x + R * 0.12, y - R * 0.14);
  cairo_curve_to(cr, x + R * 0.05, y - R * 0.08, x - R * 0.05, y - R * 0.12, x, y - R * 0.2);
  p.stroke(deep.darker(0.35), 2);
  // Dew.
  p.sparkle(x - R * 0.45, y + R * 0.15, R * 0.08, Color::hex(0xffffff));
}

void bower(Scene& s) {
  // Two flowering trees at the sides, their crowns leaning in over the scene.
  for (double d : {-1.0, 1.0}) {
    // The trunks stand almost on the edges of the picture, so about half of each crown falls
    // outside and the rest leans in.
    const double x = s.X(d < 0 ? 0.02 : 0.98), base = s.horizon + s.h * 0.12;
    const double hgt = s.h * s.arg("bower", "size", 0.62);
    leafyTree(s, x, base, hgt, Color::hex(0x5a9a52).mix(s.pal.accent, 0.15), kBark, 12);
    for (int i = 0; i < 26; ++i) {
      const double a = s.rng.range(0, 2 * kPi), r = std::sqrt(s.rng.unit());
      // The blossoms spread 0.4 heights sideways and 0.3 up and down around the crown's centre,
      // about the size leafyTree gives it. The same a that places a blossom also turns it.
      flowerHead(s, x + std::cos(a) * hgt * 0.4 * r,
                 base - hgt * 0.66 + std::sin(a) * hgt * 0.3 * r, s.rng.range(5, 9), 5,
                 i % 3 == 0 ? s.pal.highlight : Color::hex(0xf4b8d0), s.pal.accent2, a);
    }
  }
}

void gardenBeds(Scene& s) {
  Painter& p = s.p;
  const double top = s.Y(s.arg("beds", "top", 0.72)), bottom = s.y + s.h + 4;
  const int rows = static_cast<int>(s.arg("beds", "rows", 6));
  cairo_rectangle(s.cr, s.x, top, s.w, bottom - top);
  p.fillLinear(0, top, 0, bottom,
               {{0, Color::hex(0x4a3424).mix(s.pal.groundFar, 0.5)},
                {1, Color::hex(0x1c120c).mix(s.pal.shadow, 0.4)}});
  // Rows of seedlings running away from us, nearer rows lower and larger.
  for (int r = 0; r < rows; ++r) {
    const double t = static_cast<double>(r) / (rows - 1);
    // Squaring t crowds the rows towards the far edge. With six rows they lie at 0.06, 0.092,
    // 0.188, 0.348, 0.572 and 0.86 of the bed, and the plants grow from size 4 to 20.
    const double k = t * t;
    // The nearest row stands clear of the window's lower edge.
    const double y = top + (bottom - top) * (0.06 + 0.8 * k);
    const double size = 4 + 16 * k;
    p.ellipse(s.X(0.5), y + size * 0.3, s.w * 0.7, size * 0.45);
    p.fill(Color::hex(0x6a4a34, 0.35).mix(s.pal.groundFar, 0.3));
    // Near rows hold fewer plants, 8 against 16 in the farthest, because each is larger and takes
    // more room.
    const int n = static_cast<int>(16 - 8 * k);
    for (int i = 0; i < n; ++i) {
      // Every plant has its own slot and moves by at most 0.15 of it, so two neighbours stay at
      // least 0.7 slots apart.
      const double x = s.X((i + 0.5 + s.rng.range(-0.15, 0.15)) / n);
      cairo_move_to(s.cr, x, y);
      cairo_line_to(s.cr, x, y - size * 0.6);
      p.stroke(Color::hex(0x5a9a44), std::max(1.0, size * 0.12));
      for (double d : {-1.0, 1.0}) {
        p.leaf(x, y - size * 0.55, d > 0 ? -0.5 : kPi + 0.5, size * 0.6, size * 0.3);
        p.fill(Color::hex(0x6fb852).mix(s.pal.groundMid, 0.25 * (1 - t)));
      }
    }
  }
}

void petals(Scene& s) {
  const int n = static_cast<int>(s.arg("petals", "n", 24));
  const Color c = Color::hex(0xf07a98).mix(s.pal.accent, 0.3);
  for (int i = 0; i < n; ++i) {
    const double x = s.X(s.rng.unit()), y = s.Y(s.rng.range(0.05, 0.9));
    const double len = s.w * s.rng.range(0.025, 0.045);
    s.p.leaf(x, y, s.rng.range(0, 2 * kPi), len, len * 0.75, 0.2);
    // The gradient runs from left to right whichever way the petal points, so all petals seem lit
    // from the same side.
    s.p.fillLinear(x - len, y, x + len, y, {{0, c.darker(0.15)}, {1, c.lighter(0.35)}});
  }
}

namespace {

// A cubic curve held as start, two control points and end. It is filled from a plain list of eight
// numbers, so the order of the fields matters.
struct Bezier {
  double x0, y0, x1, y1, x2, y2, x3, y3;
  // At t = 0 this gives the start and at t = 1 the end, since all the other terms vanish there.
  void at(double t, double* x, double* y) const {
    const double u = 1 - t;
    *x = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
    *y = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
  }
};

// The outline of a stream along `b`, its half width growing from w0 to w1.
void ribbon(cairo_t* cr, const Bezier& b, double w0, double w1) {
  const int n = 48;
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k <= n; ++k) {
      // The first pass walks from the start of the curve to its end, the second comes back on the
      // other side, so the outline closes without crossing over.
      const int i = side == 0 ? k : n - k;
      const double t = static_cast<double>(i) / n;
      double x = 0, y = 0, xa = 0, ya = 0, xb = 0, yb = 0;
      b.at(t, &x, &y);
      // The direction is measured between two points 0.01 before and after t. At the ends one of
      // them is clamped to the curve, which halves the distance but keeps the direction.
      b.at(std::max(0.0, t - 0.01), &xa, &ya);
      b.at(std::min(1.0, t + 0.01), &xb, &yb);
      // The lower limit prevents a division by zero where both points coincide.
      const double len = std::max(1e-6, std::hypot(xb - xa, yb - ya));
      const double w = (w0 + (w1 - w0) * t) * (side == 0 ? 1 : -1);
      // Swapping the two differences and negating one turns the direction by a right angle. w
      // carries the sign of the side, so the full stream is twice as wide as w0 and w1 say.
      const double px = x - (yb - ya) / len * w, py = y + (xb - xa) / len * w;
      if (k == 0 && side == 0)
        cairo_move_to(cr, px, py);
      else
        cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

}  // namespace

void confluence(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double top = s.horizon, meetY = s.Y(s.arg("streams", "meet", 0.64)), mx = s.X(0.5);
  // The valley floor the waters run through.
  cairo_rectangle(cr, s.x - 10, top, s.w + 20, s.y + s.h - top + 10);
  p.fillLinear(0, top, 0, s.y + s.h,
               {{0, s.pal.groundFar.mix(s.pal.horizon, 0.3)}, {0.4, s.pal.groundMid},
                {1, s.pal.groundNear.darker(0.3)}});
  const Color water = s.pal.skyMid.mix(s.pal.highlight, 0.45), shine = s.pal.light.lighter(0.3);
  // Two streams from either side of the valley, winding down to meet, then one river, wider
  // than both, coming on towards us.
  const Bezier left{s.X(0.14), top + 4, s.X(0.02), top + s.h * 0.12, s.X(0.42), meetY - s.h * 0.16,
                    mx - s.w * 0.02, meetY};
  const Bezier right{s.X(0.86), top + 4, s.X(1.0), top + s.h * 0.1, s.X(0.6), meetY - s.h * 0.18,
                     mx + s.w * 0.02, meetY};
  const Bezier river{mx, meetY - s.h * 0.01, s.X(0.62), meetY + s.h * 0.12, s.X(0.3),
                     s.y + s.h - s.h * 0.12, s.X(0.5), s.y + s.h + 10};
  auto widths = [&](const Bezier* b, double* w0, double* w1) {
    // The river is recognised by its address, so a pointer to a copy would get the narrow widths
    // of a stream.
    const bool main = b == &river;
    *w0 = main ? s.w * 0.045 : s.w * 0.006;
    *w1 = main ? s.w * 0.2 : s.w * 0.034;
  };
  // The banks first, so that the waters join without a seam.
  for (const Bezier* b : {&left, &right, &river}) {
    double w0 = 0, w1 = 0;
    widths(b, &w0, &w1);
    // All banks are painted before any water. If each stream got its bank and water in one go, the
    // river's bank would cut across the two streams where they meet.
    ribbon(cr, *b, w0 + 3, w1 + 5);
    p.fill(s.pal.groundNear.darker(0.4));
  }
  for (const Bezier* b : {&left, &right, &river}) {
    double w0 = 0, w1 = 0;
    widths(b, &w0, &w1);
    ribbon(cr, *b, w0, w1);
    // The gradient spans the whole valley and not the single stream, so the three waters have the
    // same colour at the same height and blend at the join.
    p.fillLinear(0, top, 0, s.y + s.h, {{0, shine}, {0.45, water}, {1, water.darker(0.3)}});
  }
  // Light on the water: short ripples across the current.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Bezier* b : {&left, &right, &river}) {
    double w0 = 0, w1 = 0;
    widths(b, &w0, &w1);
    const int n = b == &river ? 26 : 10;
    for (int k = 0; k < n; ++k) {
      const double t = s.rng.range(0.05, 0.98);
      double x = 0, y = 0;
      b->at(t, &x, &y);
      // A ripple lies at most 0.5 w off the middle and extends at most another 0.225 w, so it
      // stays within the half width w of the water.
      const double w = w0 + (w1 - w0) * t, off = s.rng.range(-0.5, 0.5) * w;
      const double len = w * s.rng.range(0.2, 0.45);
      cairo_move_to(cr, x + off - len / 2, y);
      cairo_curve_to(cr, x + off - len / 4, y - 1.5, x + off + len / 4, y + 1.5, x + off + len / 2, y);
      p.stroke(shine.withAlpha(0.5), std::max(1.0, w * 0.035));
    }
  }
  // Where they meet, the light gathers.
  p.glow(mx, meetY, s.w * 0.22, s.pal.light, 0.9);
  p.sparkle(mx, meetY, s.w * 0.03, Color::hex(0xffffff));
  // Trees along both banks, and reeds at the water's edge.
  for (int i = 0; i < 7; ++i) {
    const double t = i / 6.0;
    // Trees go from far to near, starting 0.03 picture heights below the horizon and ending at
    // 0.25, while they grow from 0.05 to 0.15. Nearer ones therefore overlap the ones behind.
    const double ty = top + s.h * (0.03 + 0.22 * t * t);
    const double hgt = s.h * (0.05 + 0.1 * t);
    leafyTree(s, s.X(0.04 + 0.05 * t), ty + hgt * 0.2, hgt, s.pal.groundNear.mix(s.pal.accent2, 0.2),
              s.pal.shadow, 4);
    leafyTree(s, s.X(0.96 - 0.05 * t), ty + hgt * 0.25, hgt * 0.95,
              s.pal.groundNear.mix(s.pal.accent2, 0.2), s.pal.shadow, 4);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 40; ++i) {
    const double t = s.rng.range(0.55, 1.0);
    double x = 0, y = 0;
    river.at(t, &x, &y);
    // The first term repeats the river's half width, 0.045 at the start and 0.2 at the end, and
    // the second sets the reed 0.01 to 0.04 widths beyond the edge. If the river's widths change,
    // this has to follow, or the reeds stand in the water or away from it.
    const double w = s.w * (0.045 + 0.155 * t) + s.w * s.rng.range(0.01, 0.04);
    // Even and odd numbers take opposite banks, so each gets 20 of the 40 reeds.
    const double gx = x + (i % 2 ? w : -w), len = s.h * s.rng.range(0.02, 0.05);
    cairo_move_to(cr, gx, y);
    cairo_curve_to(cr, gx, y - len * 0.5, gx + len * 0.2, y - len * 0.8, gx + len * 0.3, y - len);
    p.stroke(s.pal.groundNear.darker(0.2), 1.6);
  }
}

}  // namespace artgen::motifs
