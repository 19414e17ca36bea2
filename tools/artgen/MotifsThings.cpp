// Made things: doors, bells, lanterns, gates and the like.
#include <cmath>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

// Base metal for door, bell, scales, compass and gate. door uses it as it is, while the other four
// mix in 0.2 to 0.35 of s.pal.light so their metal takes on the scene's light.
const Color kBronze = Color::hex(0xd8a848);

// Only builds the path; the caller must paint it before starting another shape. h includes the
// half circle, so w = 100 and h = 200 give straight sides 150 tall under an arch of radius 50. h
// below w / 2 would put the springing line under the base.
void archPath(cairo_t* cr, double x, double y, double w, double h) {
  // Rectangle of width w, bottom at y + h, topped by a half circle.
  const double r = w / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + r);
  // With y pointing down, going from kPi to 2 * kPi passes over the top, so the arc starts where
  // the left side ended and finishes above the right foot.
  cairo_arc(cr, x + r, y + r, r, kPi, 2 * kPi);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
}

}  // namespace

// Paints back to front: spilled light, stone, bright opening, leaf, steps. Each layer relies on
// covering part of the one before, so the order matters. The sill hangs on s.horizon, and the
// opening's top follows from the height.
void door(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(s.arg("door", "x", 0.5)), bottom = s.horizon + s.h * 0.1;
  const double w = s.w * s.arg("door", "w", 0.3), h = s.h * s.arg("door", "h", 0.46);
  const double x = cx - w / 2, y = bottom - h;
  const Color stone = s.pal.groundFar.mix(s.pal.highlight, 0.3);
  // Light pouring out and across the ground.
  cairo_move_to(s.cr, x, bottom);
  cairo_line_to(s.cr, x + w, bottom);
  // The pool of light widens from w at the sill to 3.2 * w at the bottom edge of the scene.
  cairo_line_to(s.cr, cx + w * 1.6, s.y + s.h);
  cairo_line_to(s.cr, cx - w * 1.6, s.y + s.h);
  cairo_close_path(s.cr);
  p.fillLinear(0, bottom, 0, s.y + s.h,
               {{0, s.pal.light.withAlpha(0.8)}, {1, s.pal.light.withAlpha(0.15)}});
  // Rays, glow and the later doorway fill share the centre (cx, y + h * 0.55), so the light seems
  // to come from one point inside.
  p.rays(cx, y + h * 0.55, 18, w * 0.4, s.w * 0.9, 0.1, s.pal.light, 0.35, 0.05);
  p.glow(cx, y + h * 0.55, s.w * 0.6, s.pal.light, 0.7);
  // Stone frame.
  archPath(s.cr, x - w * 0.16, y - w * 0.16, w * 1.32, h + w * 0.16);
  // The frame's arch has radius 0.66 * w and its centre at y + w / 2, the same centre as the
  // doorway's arch. Both also end at bottom, so once the doorway is painted on top an even band
  // 0.16 * w wide is left showing.
  p.fillLinear(x - w * 0.2, 0, x + w * 1.2, 0,
               {{0, stone.lighter(0.1)}, {0.5, stone}, {1, stone.darker(0.3)}});
  // Seven joints cut across that band, from the inner radius 0.5 * w to the outer 0.66 * w. The
  // half step keeps them off the springing line; i = 3 lands at 1.5 * kPi, straight up.
  for (int i = 0; i < 7; ++i) {
    const double a = kPi + kPi * (i + 0.5) / 7;
    const double r0 = w * 0.5, r1 = w * 0.66;
    cairo_move_to(s.cr, cx + std::cos(a) * r0, y + w / 2 + std::sin(a) * r0);
    cairo_line_to(s.cr, cx + std::cos(a) * r1, y + w / 2 + std::sin(a) * r1);
    p.stroke(stone.darker(0.4), 1.5);
  }
  // The doorway, full of light.
  archPath(s.cr, x, y, w, h);
  p.fillRadial(cx, y + h * 0.55, 0, h * 0.7,
               {{0, Color::hex(0xffffff)}, {0.5, s.pal.highlight}, {1, s.pal.light}});
  // The open door leaf, swung out towards us.
  cairo_move_to(s.cr, x, y + w * 0.5);
  // The free edge sits h * 0.06 lower than the hinge edge at both top and bottom, which makes the
  // leaf read as nearer to us. The leaf starts at the springing line, y + w * 0.5, so it has no
  // arched top.
  cairo_line_to(s.cr, x - w * 0.42, y + w * 0.5 + h * 0.06);
  cairo_line_to(s.cr, x - w * 0.42, bottom + h * 0.06);
  cairo_line_to(s.cr, x, bottom);
  cairo_close_path(s.cr);
  p.fillLinear(x - w * 0.4, 0, x, 0, {{0, Color::hex(0x5a3a24)}, {1, Color::hex(0x2a1a10)}});
  // Straps at 30% and 70% of the leaf's height; they drop by the same h * 0.06 so they stay
  // parallel to its slanted edges.
  for (double t : {0.3, 0.7}) {
    cairo_move_to(s.cr, x, y + w * 0.5 + (h - w * 0.5) * t);
    cairo_line_to(s.cr, x - w * 0.42, y + w * 0.5 + (h - w * 0.5) * t + h * 0.06);
    p.stroke(kBronze.withAlpha(0.6), 2.5);
  }
  cairo_arc(s.cr, x - w * 0.34, y + h * 0.62, 3, 0, 2 * kPi);
  p.fill(kBronze);
  // Steps.
  for (int i = 0; i < 2; ++i) {
    // Both steps stay centred on cx: 1.4 * w wide starting 0.2 * w left of the opening, then 1.6 *
    // w wide starting 0.3 * w left.
    cairo_rectangle(s.cr, x - w * (0.2 + 0.1 * i), bottom + i * h * 0.04, w * (1.4 + 0.2 * i),
                    h * 0.04);
    p.fill(stone.darker(0.1 + 0.15 * i));
  }
}

// Everything is placed from cx, top, W and H, where top is the bell's shoulder rather than the
// beam. Moving or resizing the bell therefore carries beam, crown, rings and clapper along.
void bell(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), top = s.Y(s.arg("bell", "y", 0.2));
  const double W = s.w * s.arg("bell", "size", 0.42), H = W * 1.0;
  const Color metal = kBronze.mix(s.pal.light, 0.2);
  // The belfry's beam it hangs from, running out of the window on both sides.
  const Color wood = Color::hex(0x6a4424);
  // The beam spans top - 0.16 * H to top - 0.07 * H. The crown starts at top - 0.08 * H and ends
  // at top + 0.02 * H, so it laps over both beam and bell and leaves no gap.
  const double beamY = top - H * 0.16, beamH = H * 0.09;
  cairo_rectangle(s.cr, s.x - 10, beamY, s.w + 20, beamH);
  p.fillLinear(0, beamY, 0, beamY + beamH,
               {{0, wood.lighter(0.25)}, {0.4, wood}, {1, wood.darker(0.45)}});
  // Two short grain marks, starting at cx - 0.7 * W and cx + W because k is doubled.
  for (double k : {-0.35, 0.5}) {
    cairo_move_to(s.cr, cx + W * k * 2, beamY + beamH * 0.3);
    cairo_line_to(s.cr, cx + W * k * 2 + W * 0.25, beamY + beamH * 0.32);
    p.stroke(wood.darker(0.4).withAlpha(0.6), 1.2);
  }
  // Sound going out in rings.
  for (int i = 1; i <= 4; ++i) {
    for (double d : {-1.0, 1.0}) {
      // Radii run 0.75, 0.95, 1.15 and 1.35 times W, while the alpha falls from 0.48 to 0.12, so
      // the rings fade as they travel.
      const double r = W * (0.55 + 0.2 * i);
      // Each arc covers half a radian either side of horizontal: around 0 for the right, around
      // kPi for the left.
      cairo_arc(s.cr, cx, top + H * 0.6, r, d > 0 ? -0.5 : kPi - 0.5, d > 0 ? 0.5 : kPi + 0.5);
      cairo_new_sub_path(s.cr);
      p.stroke(s.pal.highlight.withAlpha(0.6 - 0.12 * i), 3.5);
    }
  }
  p.glow(cx, top + H * 0.5, W * 1.3, s.pal.light, 0.6);
  // The crown, and the iron straps that hold it to the beam.
  p.roundedRect(cx - W * 0.12, top - H * 0.08, W * 0.24, H * 0.1, 6);
  p.fill(metal.darker(0.4));
  for (double d : {-1.0, 1.0}) {
    // The straps begin just above the beam and end at top - 0.055 * H, below its underside, so
    // they overlap the crown they hold.
    p.roundedRect(cx + d * W * 0.1 - W * 0.025, beamY - H * 0.015, W * 0.05, H * 0.12, 2);
    p.fillLinear(0, beamY, 0, top, {{0, Color::hex(0x4a4a52)}, {1, Color::hex(0x26262c)}});
  }
  // The bell's profile.
  auto profile = [&] {
    // Traces the left side down from shoulder to lip, crosses the mouth and mirrors the same
    // curves back up. The lip is 0.52 * W to either side at top + 0.9 * H; the bands, mouth
    // ellipse and clapper below repeat these numbers and must change with them.
    cairo_move_to(s.cr, cx - W * 0.2, top);
    cairo_curve_to(s.cr, cx - W * 0.32, top + H * 0.1, cx - W * 0.3, top + H * 0.45, cx - W * 0.36,
                   top + H * 0.68);
    cairo_curve_to(s.cr, cx - W * 0.42, top + H * 0.82, cx - W * 0.52, top + H * 0.86,
                   cx - W * 0.52, top + H * 0.9);
    cairo_line_to(s.cr, cx + W * 0.52, top + H * 0.9);
    cairo_curve_to(s.cr, cx + W * 0.52, top + H * 0.86, cx + W * 0.42, top + H * 0.82,
                   cx + W * 0.36, top + H * 0.68);
    cairo_curve_to(s.cr, cx + W * 0.3, top + H * 0.45, cx + W * 0.32, top + H * 0.1, cx + W * 0.2,
                   top);
    cairo_close_path(s.cr);
  };
  profile();
  // The brightest stop sits at 0.4, left of centre, with dark ends, which makes the flat outline
  // look round.
  p.fillLinear(cx - W * 0.5, 0, cx + W * 0.5, 0,
               {{0, metal.darker(0.5)},
                {0.25, metal},
                {0.4, Color::hex(0xfff4d0)},
                {0.6, metal},
                {1, metal.darker(0.55)}});
  // Bands round the waist and the lip.
  for (double t : {0.2, 0.76}) {
    const double yy = top + H * t;
    // Half widths chosen to lie close to the profile at these heights: 0.31 * W at the shoulder
    // band, 0.41 * W near the lip. They are not computed from the curve.
    const double half = t < 0.5 ? W * 0.31 : W * 0.41;
    cairo_move_to(s.cr, cx - half, yy);
    cairo_curve_to(s.cr, cx - half * 0.5, yy + H * 0.03, cx + half * 0.5, yy + H * 0.03, cx + half,
                   yy);
    p.stroke(metal.darker(0.45).withAlpha(0.8), 3);
  }
  // As wide as the lip and centred on its straight bottom edge, this ellipse turns that edge into
  // a round mouth.
  p.ellipse(cx, top + H * 0.9, W * 0.52, H * 0.05);
  p.fillLinear(cx - W / 2, 0, cx + W / 2, 0,
               {{0, metal.darker(0.6)}, {0.5, metal.darker(0.2)}, {1, metal.darker(0.6)}});
  // The clapper, swung a little to the right, its ball just showing under the lip.
  cairo_save(s.cr);
  cairo_rectangle(s.cr, s.x, top + H * 0.9, s.w, H);
  p.ellipse(cx, top + H * 0.9, W * 0.5, H * 0.045);
  cairo_clip(s.cr);
  cairo_arc(s.cr, cx + W * 0.07, top + H * 0.91, W * 0.06, 0, 2 * kPi);
  p.fillRadial(cx + W * 0.05, top + H * 0.9, 0, W * 0.07, {{0, metal}, {1, metal.darker(0.5)}});
  // Cairo can only shrink a clip, so the restore is what gives the sparkle and later drawing the
  // full area back.
  cairo_restore(s.cr);
  p.sparkle(cx - W * 0.15, top + H * 0.38, W * 0.1, Color::hex(0xffffff));
}

void eye(Scene& s) {
  Painter& p = s.p;
  // These hold the defaults; argPair receives their addresses so that it can replace them.
  double fx = 0.5, fy = 0.36;
  s.argPair("eye", "at", &fx, &fy);
  const double cx = s.X(fx), cy = s.Y(fy), W = s.w * s.arg("eye", "size", 0.62);
  p.glow(cx, cy, W * 1.1, s.pal.light, 0.7);
  p.rays(cx, cy, 32, W * 0.45, W * 1.1, 0.05, s.pal.highlight, 0.45, 0);
  // The outline is needed three times, for the white, the clip and the final stroke. cairo_clip
  // consumes the path, so it has to be traced anew for the stroke.
  auto almond = [&] {
    cairo_move_to(s.cr, cx - W / 2, cy);
    // The control points lie 0.36 * W above the centre line, but a cubic with both at that height
    // peaks at three quarters of it, 0.27 * W.
    cairo_curve_to(s.cr, cx - W * 0.2, cy - W * 0.36, cx + W * 0.2, cy - W * 0.36, cx + W / 2, cy);
    cairo_curve_to(s.cr, cx + W * 0.2, cy + W * 0.36, cx - W * 0.2, cy + W * 0.36, cx - W / 2, cy);
    cairo_close_path(s.cr);
  };
  almond();
  p.fillRadial(cx, cy, W * 0.1, W * 0.5,
               {{0, Color::hex(0xffffff)}, {1, s.pal.highlight.mix(s.pal.skyLow, 0.25)}});
  cairo_save(s.cr);
  almond();
  cairo_clip(s.cr);
  // At 0.19 * W the iris stays under the lid's 0.27 * W peak. The clip starts to cut it only if
  // this radius grows towards the lid.
  const double ir = W * 0.19;
  cairo_arc(s.cr, cx, cy, ir, 0, 2 * kPi);
  p.fillRadial(cx, cy, ir * 0.2, ir,
               {{0, s.pal.light},
                {0.35, s.pal.accent.lighter(0.2)},
                {0.85, s.pal.accent.darker(0.3)},
                {1, s.pal.shadow}});
  // Iris fibres every 15 degrees. They start at 0.45 * ir, just outside the pupil's 0.4 * ir, and
  // stop short of the dark rim.
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * kPi * i / 24;
    cairo_move_to(s.cr, cx + std::cos(a) * ir * 0.45, cy + std::sin(a) * ir * 0.45);
    cairo_line_to(s.cr, cx + std::cos(a) * ir * 0.92, cy + std::sin(a) * ir * 0.92);
    p.stroke(s.pal.highlight.withAlpha(0.3), 1.2);
  }
  cairo_arc(s.cr, cx, cy, ir * 0.4, 0, 2 * kPi);
  p.fill(s.pal.shadow);
  p.star(cx, cy, ir * 0.3, ir * 0.1, 4, 0);
  p.fill(s.pal.highlight.withAlpha(0.8));
  cairo_arc(s.cr, cx - ir * 0.35, cy - ir * 0.35, ir * 0.16, 0, 2 * kPi);
  p.fill(Color::hex(0xffffff, 0.9));
  cairo_restore(s.cr);
  almond();
  // The almond comes to a point at both corners; round joins keep the thick outline from growing
  // spikes there.
  cairo_set_line_join(s.cr, CAIRO_LINE_JOIN_ROUND);
  p.stroke(s.pal.accent2.lighter(0.2), W * 0.022);
  // Lashes of light along the upper lid.
  for (int i = 1; i < 8; ++i) {
    const double t = i / 8.0;
    const double lx = cx - W / 2 + W * t;
    // Approximates the lid with a sine whose peak matches the curve's: 0.36 * 0.75 = 0.27 * W at t
    // = 0.5. Changing the almond's control height means changing the 0.36 here too.
    const double ly = cy - W * 0.36 * 0.75 * std::sin(t * kPi);
    // Lashes fan out from straight up, leaning 0.6 radians outward at i = 1 and i = 7. The loop
    // skips t = 0 and t = 1, so the corners stay bare.
    const double a = -kPi / 2 + (t - 0.5) * 1.6;
    cairo_move_to(s.cr, lx, ly);
    cairo_line_to(s.cr, lx + std::cos(a) * W * 0.07, ly + std::sin(a) * W * 0.07);
    p.stroke(s.pal.accent2.lighter(0.2), 2.5);
  }
}

void scales(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), top = s.Y(s.arg("scales", "y", 0.2));
  // Heights are measured in W as well as widths, so the size argument scales the whole balance
  // without distorting it.
  const double W = s.w * s.arg("scales", "size", 0.7);
  const Color gold = kBronze.mix(s.pal.light, 0.3);
  p.glow(cx, top + W * 0.3, W * 0.9, s.pal.light, 0.6);
  // Post and foot.
  cairo_rectangle(s.cr, cx - W * 0.02, top, W * 0.04, W * 0.9);
  p.fillLinear(cx - W * 0.02, 0, cx + W * 0.02, 0,
               {{0, gold.darker(0.3)}, {0.5, gold.lighter(0.3)}, {1, gold.darker(0.4)}});
  cairo_move_to(s.cr, cx - W * 0.2, top + W * 0.98);
  // The foot peaks at top + 0.86 * W, above the post's end at top + 0.9 * W, and being drawn later
  // it hides that end.
  cairo_curve_to(s.cr, cx - W * 0.1, top + W * 0.9, cx - W * 0.05, top + W * 0.88, cx,
                 top + W * 0.86);
  cairo_curve_to(s.cr, cx + W * 0.05, top + W * 0.88, cx + W * 0.1, top + W * 0.9, cx + W * 0.2,
                 top + W * 0.98);
  cairo_close_path(s.cr);
  p.fill(gold.darker(0.2));
  // Beam.
  cairo_move_to(s.cr, cx - W * 0.45, top + W * 0.06);
  cairo_curve_to(s.cr, cx - W * 0.2, top + W * 0.02, cx + W * 0.2, top + W * 0.02, cx + W * 0.45,
                 top + W * 0.06);
  p.stroke(gold, W * 0.025);
  cairo_arc(s.cr, cx, top + W * 0.02, W * 0.04, 0, 2 * kPi);
  p.fill(gold.lighter(0.3));
  p.sparkle(cx, top - W * 0.06, W * 0.07, Color::hex(0xffffff));
  for (double d : {-1.0, 1.0}) {
    // The pans hang just inside the beam's tips at 0.45 * W. Both share one py, which is what
    // shows the scales in balance.
    const double px = cx + d * W * 0.42, py = top + W * 0.46;
    for (double e : {-1.0, 1.0}) {
      cairo_move_to(s.cr, px, top + W * 0.07);
      cairo_line_to(s.cr, px + e * W * 0.15, py);
      p.stroke(gold.withAlpha(0.8), 1.5);
    }
    cairo_move_to(s.cr, px - W * 0.17, py);
    cairo_curve_to(s.cr, px - W * 0.12, py + W * 0.1, px + W * 0.12, py + W * 0.1, px + W * 0.17,
                   py);
    cairo_close_path(s.cr);
    p.fillLinear(px - W * 0.17, 0, px + W * 0.17, 0,
                 {{0, gold.darker(0.3)}, {0.4, gold.lighter(0.3)}, {1, gold.darker(0.4)}});
    // The left pan carries a heart and the right one a star. They are drawn after their pan, so
    // they sit in front of its flat rim.
    if (d < 0) {
      p.glow(px, py - W * 0.08, W * 0.2, s.pal.accent, 0.8);
      p.heart(px, py - W * 0.07, W * 0.16);
      p.fillRadial(px - W * 0.02, py - W * 0.1, 0, W * 0.1,
                   {{0, s.pal.accent.lighter(0.5)}, {1, Color::hex(0xc8304e)}});
    } else {
      p.glow(px, py - W * 0.08, W * 0.2, s.pal.light, 0.9);
      p.star(px, py - W * 0.08, W * 0.085, W * 0.035, 5, 0);
      p.fill(s.pal.light.lighter(0.4));
    }
  }
}

void globe(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.46;
  s.argPair("globe", "at", &fx, &fy);
  const double cx = s.X(fx), cy = s.Y(fy), R = s.w * s.arg("globe", "r", 0.27);
  p.glow(cx, cy, R * 2.2, s.pal.light, 0.6);
  p.rays(cx, cy, 24, R * 1.05, R * 2.3, 0.06, s.pal.highlight, 0.35, 0);
  cairo_arc(s.cr, cx, cy, R, 0, 2 * kPi);
  // The light end of the gradient is shifted up and to the left of the centre, which turns the
  // flat disc into a lit ball.
  p.fillRadial(
      cx - R * 0.3, cy - R * 0.35, R * 0.1, R * 1.2,
      {{0, Color::hex(0x9ad8f0)}, {0.55, Color::hex(0x2e7ab0)}, {1, Color::hex(0x10305a)}});
  cairo_save(s.cr);
  cairo_arc(s.cr, cx, cy, R, 0, 2 * kPi);
  cairo_clip(s.cr);
  // Continents: clusters of soft blobs.
  Rng land(25);
  // land is a separate generator with a fixed seed, so the continents do not change with the
  // scene's seed and s.rng is not advanced. The loops consume one sequence: changing the 7 blobs
  // per cluster reshuffles every later cluster.
  for (int c = 0; c < 5; ++c) {
    const double lx = cx + land.range(-0.8, 0.8) * R, ly = cy + land.range(-0.7, 0.7) * R;
    for (int k = 0; k < 7; ++k) {
      // Blobs near the rim can reach past the sphere; the clip set above trims them to its edge.
      p.ellipse(lx + land.range(-0.22, 0.22) * R, ly + land.range(-0.18, 0.18) * R,
                land.range(0.08, 0.2) * R, land.range(0.06, 0.15) * R);
      p.fill(Color::hex(0x5aa84a).mix(Color::hex(0xc8b870), land.unit() * 0.4));
    }
  }
  // Painted after the land and still inside the clip, so the tint falls on sea and continents
  // alike.
  cairo_arc(s.cr, cx, cy, R, 0, 2 * kPi);
  p.fillRadial(cx + R * 0.4, cy + R * 0.4, R * 0.2, R * 1.4,
               {{0, Color::hex(0x000000, 0)}, {1, Color::hex(0x000020, 0.55)}});
  cairo_restore(s.cr);
  cairo_arc(s.cr, cx, cy, R * 1.02, 0, 2 * kPi);
  p.stroke(s.pal.highlight.withAlpha(0.5), 3);
  // A wreath of leaves cradling it from below.
  for (double d : {-1.0, 1.0}) {
    for (int i = 0; i < 9; ++i) {
      // kPi / 2 is the lowest point. Each side climbs from 0.25 to 1.61 radians away from it, so
      // the wreath ends just above the globe's middle.
      const double a = kPi / 2 + d * (0.25 + i * 0.17);
      const double lx = cx + std::cos(a) * R * 1.14, ly = cy + std::sin(a) * R * 1.14;
      const double tangent = a + d * kPi / 2 + d * 0.5;
      // Taken together, the angle is the upward tangent turned 0.4 radians outward (0.9 - 0.5), so
      // the leaves follow the ring but splay away from the globe.
      p.leaf(lx, ly, tangent - d * 0.9, R * 0.28, R * 0.12, 0.1 * d);
      p.fill(Color::hex(0x6aa850).mix(s.pal.accent2, 0.2 * (i % 2)));
    }
  }
  // Five berries within 0.52 radians of the lowest point fill the gap left between the two rows of
  // leaves.
  for (int i = 0; i < 5; ++i) {
    const double a = kPi / 2 + (i - 2) * 0.26;
    cairo_arc(s.cr, cx + std::cos(a) * R * 1.22, cy + std::sin(a) * R * 1.22, R * 0.05, 0, 2 * kPi);
    p.fill(s.pal.accent2);
  }
}

void brush(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), cy = s.Y(0.45), R = s.w * 0.36;
  const Color cols[] = {Color::hex(0xff7a6a), Color::hex(0xffb84a), Color::hex(0xffe36a),
                        Color::hex(0x7ad08a), Color::hex(0x6ab8f0), Color::hex(0xb08af0)};
  // Ribbons of paint spiralling out from the brush tip.
  cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
  // First pass: wide, faint halos for all six ribbons. Finishing them before any solid ribbon is
  // drawn keeps a halo from veiling its neighbour's core. The 6 must match the number of entries
  // in cols.
  for (int c = 0; c < 6; ++c) {
    cairo_new_path(s.cr);
    for (int i = 0; i <= 120; ++i) {
      const double t = i / 120.0;
      // Each ribbon winds 1.1 turns, and every next one starts 0.08 radians further round.
      const double a = -0.6 + t * 2.2 * kPi + c * 0.08;
      // The radius grows from 0.15 * R to R. The offset of 6 per ribbon equals the solid stroke's
      // width, so the ribbons lie roughly side by side.
      const double r = R * (0.15 + 0.85 * t) + c * 6;
      const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.85;
      if (i == 0)
        cairo_move_to(s.cr, x, y);
      else
        cairo_line_to(s.cr, x, y);
    }
    p.stroke(cols[c].withAlpha(0.2), 22);
  }
  for (int c = 0; c < 6; ++c) {
    cairo_new_path(s.cr);
    for (int i = 0; i <= 120; ++i) {
      const double t = i / 120.0;
      // Second pass, the solid cores. Angle, radius and flattening must stay the same as in the
      // halo loop, or the cores slide off their halos.
      const double a = -0.6 + t * 2.2 * kPi + c * 0.08;
      const double r = R * (0.15 + 0.85 * t) + c * 6;
      const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.85;
      if (i == 0)
        cairo_move_to(s.cr, x, y);
      else
        cairo_line_to(s.cr, x, y);
    }
    p.stroke(cols[c].withAlpha(0.9), 6);
  }
  // Stars born from the paint.
  for (int i = 0; i < 12; ++i) {
    // Drawn from s.rng, unlike the ribbons, so the stars vary with the scene's random sequence.
    const double a = s.rng.range(0, 2 * kPi), r = R * s.rng.range(0.3, 1.1);
    p.sparkle(cx + std::cos(a) * r, cy + std::sin(a) * r, s.rng.range(6, 14), Color::hex(0xffffff));
  }
  // The brush itself, held diagonally.
  cairo_save(s.cr);
  cairo_translate(s.cr, cx + R * 0.15, cy + R * 0.05);
  // From here the brush is drawn upright around the origin, bristles towards -y and handle towards
  // +y. The turn of 0.75 radians, about 43 degrees, sends the tip up to the right and the handle
  // down to the left.
  cairo_rotate(s.cr, 0.75);
  p.glow(0, 0, R * 0.4, s.pal.light, 0.8);
  p.roundedRect(-R * 0.045, R * 0.25, R * 0.09, R * 1.4, R * 0.04);
  p.fillLinear(-R * 0.05, 0, R * 0.05, 0,
               {{0, Color::hex(0x6a2a1a)}, {0.5, Color::hex(0xb0583a)}, {1, Color::hex(0x4a1a10)}});
  // The metal collar runs from 0.1 * R to 0.28 * R, covering the handle's top at 0.25 * R and
  // meeting the base of the bristles.
  cairo_rectangle(s.cr, -R * 0.055, R * 0.1, R * 0.11, R * 0.18);
  p.fillLinear(-R * 0.06, 0, R * 0.06, 0,
               {{0, Color::hex(0x9a9aa8)}, {0.5, Color::hex(0xf0f0f8)}, {1, Color::hex(0x6a6a78)}});
  cairo_move_to(s.cr, -R * 0.055, R * 0.1);
  cairo_curve_to(s.cr, -R * 0.06, -R * 0.02, -R * 0.01, -R * 0.1, 0, -R * 0.14);
  cairo_curve_to(s.cr, R * 0.01, -R * 0.1, R * 0.06, -R * 0.02, R * 0.055, R * 0.1);
  cairo_close_path(s.cr);
  // The tip takes the first ribbon's colour, as if still wet with that paint.
  p.fillLinear(0, R * 0.1, 0, -R * 0.14, {{0, Color::hex(0x3a2a1a)}, {1, cols[0]}});
  cairo_restore(s.cr);
}

void kites(Scene& s) {
  Painter& p = s.p;
  // fx and fy place the kite's origin, size is a fraction of the scene's width and tilt is in
  // radians.
  struct K {
    double fx, fy, size, tilt;
    Color c;
  };
  const K ks[] = {{0.3, 0.22, 0.2, -0.3, Color::hex(0xe8506a)},
                  {0.72, 0.3, 0.16, 0.25, Color::hex(0x3a9ad8)},
                  {0.55, 0.1, 0.11, 0.1, Color::hex(0x4ab86a)}};
  const double scale = s.arg("kites", "size", 1.0);
  // All three strings end at this one point, by default at the bottom middle.
  double hx = 0.5, hy = 1.0;
  s.argPair("kites", "hand", &hx, &hy);
  for (const K& k : ks) {
    const double x = s.X(k.fx), y = s.Y(k.fy), S = s.w * k.size * scale;
    // Where the string is tied (the crossing of the spars) and where the tail hangs from (the
    // lower tip), with the kite turned by its tilt.
    const double sn = std::sin(k.tilt), cs = std::cos(k.tilt);
    // The lower tip is (0, 0.6 * S) in the kite's own frame, turned here by hand because string
    // and tail are drawn unrotated. The crossing, (0, -0.1 * S), is treated likewise below. Both
    // must match the outline drawn later. With no tilt the tip is simply (x, y + 0.6 * S).
    const double tx = x - sn * S * 0.6, ty = y + cs * S * 0.6;
    const double bx0 = x + sn * S * 0.1, by0 = y - cs * S * 0.1;
    cairo_move_to(s.cr, bx0, by0);
    cairo_curve_to(s.cr, bx0 + S * 0.2, by0 + s.h * 0.3, s.X(hx) - S * 0.3, s.Y(hy) - s.h * 0.1,
                   s.X(hx), s.Y(hy));
    p.stroke(s.pal.highlight.withAlpha(0.6), 1.2);
    // The tail, with bows tied along it.
    const double c1x = tx - S * 0.5, c1y = ty + S * 0.6, c2x = tx + S * 0.5, c2y = ty + S * 1.1;
    const double ex = tx - S * 0.2, ey = ty + S * 1.8;
    cairo_move_to(s.cr, tx, ty);
    cairo_curve_to(s.cr, c1x, c1y, c2x, c2y, ex, ey);
    p.stroke(s.pal.highlight.withAlpha(0.8), 1.5);
    for (int i = 1; i <= 4; ++i) {
      // Dividing by 4.5 gives 0.22, 0.44, 0.67 and 0.89, so no bow sits on the kite's tip or on
      // the tail's loose end.
      const double t = i / 4.5, u = 1 - t;
      // Evaluates the same cubic, with the same control points, that was just stroked, which puts
      // each bow exactly on the tail.
      const double bx = u * u * u * tx + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * ex;
      const double by = u * u * u * ty + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ey;
      p.leaf(bx, by, 0, S * 0.12, S * 0.08);
      p.leaf(bx, by, kPi, S * 0.12, S * 0.08);
      p.fill(i % 2 ? k.c : s.pal.highlight);
      cairo_arc(s.cr, bx, by, S * 0.025, 0, 2 * kPi);
      p.fill(k.c.darker(0.3));
    }
    cairo_save(s.cr);
    // The sail is drawn after string and tail, so it covers the ends where they are tied.
    cairo_translate(s.cr, x, y);
    cairo_rotate(s.cr, k.tilt);
    cairo_move_to(s.cr, 0, -S * 0.7);
    cairo_line_to(s.cr, S * 0.45, -S * 0.1);
    cairo_line_to(s.cr, 0, S * 0.6);
    cairo_line_to(s.cr, -S * 0.45, -S * 0.1);
    cairo_close_path(s.cr);
    p.fillLinear(-S * 0.45, -S * 0.7, S * 0.45, S * 0.6,
                 {{0, k.c.lighter(0.35)}, {1, k.c.darker(0.2)}});
    // A pale wash over the right half only, making the sail look folded along its upright spar.
    cairo_move_to(s.cr, 0, -S * 0.7);
    cairo_line_to(s.cr, 0, S * 0.6);
    cairo_line_to(s.cr, S * 0.45, -S * 0.1);
    cairo_line_to(s.cr, 0, -S * 0.7);
    p.fill(Color::hex(0xffffff, 0.25));
    cairo_move_to(s.cr, 0, -S * 0.7);
    cairo_line_to(s.cr, 0, S * 0.6);
    cairo_move_to(s.cr, -S * 0.45, -S * 0.1);
    cairo_line_to(s.cr, S * 0.45, -S * 0.1);
    p.stroke(k.c.darker(0.45), 1.5);
    // Without this, the next kite would inherit this one's shift and turn.
    cairo_restore(s.cr);
  }
}

void bubbles(Scene& s) {
  // The fraction is dropped, and zero or less draws no bubbles. Since each bubble takes values
  // from s.rng, n also shifts what later users of that generator get.
  const int n = static_cast<int>(s.arg("bubbles", "n", 16));
  for (int i = 0; i < n; ++i) {
    const double x = s.X(s.rng.unit()), y = s.Y(s.rng.range(0.3, 0.9));
    const double r = s.w * s.rng.range(0.015, 0.06);
    cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
    // The gradient starts at 0.6 * r, so the middle stays almost clear and the film thickens
    // towards the rim.
    s.p.fillRadial(x, y, r * 0.6, r,
                   {{0, Color::hex(0xffffff, 0.04)},
                    {0.85, Color::hex(0xd0f0ff, 0.25)},
                    {1, Color::hex(0xffffff, 0.6)}});
    s.p.ellipse(x - r * 0.35, y - r * 0.4, r * 0.22, r * 0.12);
    s.p.fill(Color::hex(0xffffff, 0.85));
  }
}

void compass(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), cy = s.Y(s.arg("compass", "y", 0.46)),
               R = s.w * s.arg("compass", "r", 0.36);
  const Color gold = kBronze.mix(s.pal.light, 0.35);
  p.glow(cx, cy, R * 1.6, s.pal.light, 0.6);
  cairo_arc(s.cr, cx, cy, R, 0, 2 * kPi);
  p.fillRadial(cx, cy, R * 0.2, R,
               {{0, s.pal.highlight.withAlpha(0.15)}, {1, s.pal.shadow.withAlpha(0.55)}});
  for (double r : {R, R * 0.9, R * 0.55}) {
    cairo_arc(s.cr, cx, cy, r, 0, 2 * kPi);
    // The exact comparison works because the first radius in the list is R itself; only the outer
    // ring gets the heavy line.
    p.stroke(gold, r == R ? 4 : 1.5);
  }
  for (int i = 0; i < 72; ++i) {
    // Ticks stand 5 degrees apart. Every ninth, at each 45 degrees, starts further in to mark the
    // main directions.
    const double a = 2 * kPi * i / 72, r0 = i % 9 == 0 ? R * 0.8 : R * 0.86;
    cairo_move_to(s.cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
    cairo_line_to(s.cr, cx + std::cos(a) * R * 0.9, cy + std::sin(a) * R * 0.9);
    p.stroke(gold.withAlpha(0.8), 1.2);
  }
  // Sixteen points in three sizes, each half light and half shade.
  for (int pass = 2; pass >= 0; --pass) {
    // Passes run from 2 down to 0 so the longest points are painted last and lie on top: eight
    // short ones, four diagonals, then the four cardinals.
    const int n = pass == 0 ? 4 : (pass == 1 ? 4 : 8);
    const double len = R * (pass == 0 ? 0.95 : (pass == 1 ? 0.7 : 0.45));
    // Pass 2 starts 22.5 degrees off and steps by 45, pass 1 starts 45 off and steps by 90, so no
    // two points share a direction.
    const double off = pass == 1 ? kPi / 4 : (pass == 2 ? kPi / 8 : 0);
    for (int i = 0; i < n; ++i) {
      const double a = -kPi / 2 + off + 2 * kPi * i / n;
      const double wA = pass == 0 ? 0.13 : 0.18;
      for (int half = 0; half < 2; ++half) {
        const double side = half == 0 ? -1 : 1;
        cairo_move_to(s.cr, cx, cy);
        cairo_line_to(s.cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        // Each half is a triangle of centre, tip and shoulder. The shoulder lies a fifth of the
        // way along the point and len * wA to one side: for a cardinal, 0.19 * R out and about
        // 0.12 * R across.
        cairo_line_to(s.cr, cx + std::cos(a + side * kPi / 2) * len * wA + std::cos(a) * len * 0.2,
                      cy + std::sin(a + side * kPi / 2) * len * wA + std::sin(a) * len * 0.2);
        cairo_close_path(s.cr);
        const Color c = pass == 0 ? (half == 0 ? s.pal.highlight : gold.darker(0.2))
                                  : (half == 0 ? gold.lighter(0.3) : s.pal.accent.darker(0.3));
        p.fill(c);
      }
    }
  }
  // The hub hides the spot where all sixteen points meet.
  cairo_arc(s.cr, cx, cy, R * 0.06, 0, 2 * kPi);
  p.fill(gold.lighter(0.4));
  // The north star above.
  p.sparkle(cx, cy - R * 1.22, R * 0.16, Color::hex(0xffffff));
}

void gate(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), bottom = s.horizon + s.h * 0.14;
  const double W = s.w * 0.78, H = s.h * 0.5;
  const Color gold = kBronze.mix(s.pal.light, 0.2);
  // Light beyond, and the path through.
  p.glow(cx, bottom - H * 0.45, s.w * 0.7, s.pal.highlight, 0.9);
  p.rays(cx, bottom - H * 0.45, 22, s.w * 0.1, s.w * 0.9, 0.08, s.pal.light, 0.4, 0);
  cairo_move_to(s.cr, cx - s.w * 0.05, bottom - H * 0.02);
  // The path widens from a tenth of the scene's width at the gate to seven tenths at the bottom
  // edge.
  cairo_line_to(s.cr, cx + s.w * 0.05, bottom - H * 0.02);
  cairo_line_to(s.cr, cx + s.w * 0.35, s.y + s.h);
  cairo_line_to(s.cr, cx - s.w * 0.35, s.y + s.h);
  cairo_close_path(s.cr);
  p.fillLinear(0, bottom, 0, s.y + s.h,
               {{0, s.pal.highlight.withAlpha(0.9)}, {1, s.pal.accent2.withAlpha(0.5)}});
  // Pillars with orbs on top.
  for (double d : {-1.0, 1.0}) {
    const double px = cx + d * W * 0.5;
    cairo_rectangle(s.cr, px - W * 0.05, bottom - H * 1.02, W * 0.1, H * 1.02);
    p.fillLinear(px - W * 0.05, 0, px + W * 0.05, 0,
                 {{0, gold.darker(0.45)}, {0.4, gold.lighter(0.2)}, {1, gold.darker(0.5)}});
    // The cap spans 1.01 * H to 1.06 * H above bottom, overlapping the shaft's top at 1.02 * H so
    // no seam shows.
    cairo_rectangle(s.cr, px - W * 0.065, bottom - H * 1.06, W * 0.13, H * 0.05);
    p.fill(gold.darker(0.15));
    cairo_arc(s.cr, px, bottom - H * 1.12, W * 0.045, 0, 2 * kPi);
    p.fillRadial(px - W * 0.015, bottom - H * 1.13, 0, W * 0.05,
                 {{0, Color::hex(0xffffff)}, {1, gold}});
    p.sparkle(px, bottom - H * 1.12, W * 0.06, Color::hex(0xffffff), 0.8);
  }
  // The two leaves, opened inward a little: bars narrowing towards the hinge.
  for (double d : {-1.0, 1.0}) {
    // The hinge, 0.45 * W out, is the pillar's inner edge. The leaves stop at 0.18 * W, leaving an
    // opening 0.36 * W wide for the light.
    const double hinge = cx + d * W * 0.45, inner = cx + d * W * 0.18;
    const int bars = 6;
    for (int i = 0; i <= bars; ++i) {
      const double t = static_cast<double>(i) / bars;
      const double bx = hinge + (inner - hinge) * t;
      // Bar tops rise from 0.8 * H at the hinge to 0.9 * H at the opening: 0.8 + 0.16 - 0.06 for t
      // = 1.
      const double topY = bottom - H * (0.8 + 0.16 * std::sin(t * kPi * 0.5)) + H * 0.06 * t;
      cairo_move_to(s.cr, bx, bottom - H * 0.03 * t);
      cairo_line_to(s.cr, bx, topY);
      p.stroke(gold, 4);
      p.star(bx, topY - 6, 8, 3, 4, 0);
      p.fill(gold.lighter(0.3));
    }
    for (double k : {0.15, 0.55}) {
      cairo_move_to(s.cr, hinge, bottom - H * k);
      cairo_line_to(s.cr, inner, bottom - H * k - H * 0.03 + H * 0.03);
      p.stroke(gold, 5);
    }
    // Scrollwork between the bars.
    for (int i = 0; i < 3; ++i) {
      const double t = (i + 0.5) / 3;
      const double sx = hinge + (inner - hinge) * t, sy = bottom - H * 0.35;
      cairo_arc(s.cr, sx, sy, W * 0.035, 0, 2 * kPi);
      p.stroke(gold.withAlpha(0.9), 2.5);
      cairo_arc(s.cr, sx, sy - H * 0.12, W * 0.025, 0, 2 * kPi);
      p.stroke(gold.withAlpha(0.9), 2);
    }
  }
  // An arch of gold over the opening, with a star.
  cairo_arc(s.cr, cx, bottom - H * 0.98, W * 0.45, kPi * 1.08, kPi * 1.92);
  p.stroke(gold, 5);
  // The arch's centre less its radius is its highest point, so the star follows only if 0.98 and
  // 0.45 here match the arc above.
  p.star(cx, bottom - H * 0.98 - W * 0.45, 16, 6, 5, 0);
  p.fill(Color::hex(0xffffff));
}

void stairs(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5);
  const int n = static_cast<int>(s.arg("stairs", "n", 12));
  // The stairs start 4 units below the scene's edge, so the lowest step has no visible foot.
  const double bottom = s.y + s.h + 4, top = s.Y(s.arg("stairs", "top", 0.3));
  p.glow(s.lightX, s.lightY, s.w * 0.6, s.pal.highlight, 0.9);
  // Steps from the nearest (wide, low) to the farthest (narrow, high).
  for (int i = 0; i < n; ++i) {
    const double t0 = static_cast<double>(i) / n, t1 = static_cast<double>(i + 1) / n;
    // The power makes steps shrink with distance. With 12 steps the first takes about 13% of the
    // climb and the last about 2%; t = 0 gives bottom and t = 1 gives top.
    const auto yAt = [&](double t) { return bottom + (top - bottom) * (1 - std::pow(1 - t, 1.6)); };
    const auto wAt = [&](double t) { return s.w * (0.8 - 0.68 * t); };
    const double y0 = yAt(t0), y1 = yAt(t1);
    const double riser = (y0 - y1) * 0.45;
    const double xw0 = wAt(t0) / 2, xw1 = wAt(t1) / 2;
    // The flight winds sideways on a sine. A step's near edge uses t0 and its far edge t1, which
    // is the next step's t0, so neighbouring steps meet exactly.
    const double sway = std::sin(t0 * 3.0) * s.w * 0.06;
    // Riser face.
    cairo_rectangle(s.cr, cx + sway - xw0, y0 - riser, xw0 * 2, riser);
    p.fillLinear(0, y0 - riser, 0, y0,
                 {{0, s.pal.accent2.mix(s.pal.highlight, 0.5)}, {1, s.pal.accent2.darker(0.3)}});
    // Tread.
    cairo_move_to(s.cr, cx + sway - xw0, y0 - riser);
    cairo_line_to(s.cr, cx + sway + xw0, y0 - riser);
    cairo_line_to(s.cr, cx + std::sin(t1 * 3.0) * s.w * 0.06 + xw1, y1);
    cairo_line_to(s.cr, cx + std::sin(t1 * 3.0) * s.w * 0.06 - xw1, y1);
    cairo_close_path(s.cr);
    p.fill(s.pal.highlight.mix(s.pal.light, 0.4).withAlpha(0.95 - 0.4 * t0));
  }
  // Clouds the stairs rise through.
  for (int i = 0; i < 5; ++i) {
    // Even clouds go left and odd ones right, which keeps the middle of the flight clear.
    const double fx = i % 2 == 0 ? s.rng.range(0.0, 0.3) : s.rng.range(0.7, 1.0);
    const double fy = s.rng.range(0.35, 0.8);
    const double cw = s.w * s.rng.range(0.35, 0.5);
    p.cloud(s.X(fx), s.Y(fy), cw, cw * 0.32, s.rng, s.pal.highlight.withAlpha(0.9),
            s.pal.skyLow.withAlpha(0.8));
  }
  // One climbing towards the light, seen from behind, a cloak over the shoulders and a hand
  // lifted to the brightness ahead.
  Person q;
  q.height = s.h * 0.12;
  // The same sway formula taken at t = 0.55 puts the figure over the winding flight. q.y is a
  // fixed fraction instead, so changing the stairs' top calls for checking it by eye.
  q.x = cx + std::sin(0.55 * 3.0) * s.w * 0.06;
  q.y = s.Y(0.545);
  q.back = true;
  q.robe = s.pal.accent2.mix(s.pal.shadow, 0.35);
  q.mantle = s.pal.accent.mix(s.pal.shadow, 0.45);
  q.skin = Color::hex(0xd8a47c);
  q.hair = Color::hex(0x4a2e1c);
  q.hairStyle = Person::Hair::kBun;
  q.rim = s.pal.light;
  q.rimAlpha = 0.9;
  // Built from q.x, q.y and q.height, so those must be set first.
  q.rightHand = Person::Point{q.x + q.height * 0.16, q.y - q.height * 0.06};
  q.draw(s);
}

}  // namespace artgen::motifs
