// Angels, people, birds and a butterfly.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

// Paints one feather from its root at x, y along angle a. The gradient runs straight from the root
// to the point len away, whatever the bend, so base sits at the root and tip at the far end. The
// outline takes its strength from alpha as well: alpha 1 draws it at 0.35, alpha 0.5 at 0.175.
void featherFill(Scene& s, double x, double y, double a, double len, double width, double bend,
                 const Color& base, const Color& tip, double alpha) {
  s.p.leaf(x, y, a, len, width, bend);
  s.p.linear(x, y, x + std::cos(a) * len, y + std::sin(a) * len,
             {{0, base.withAlpha(alpha)}, {1, tip.withAlpha(alpha)}});
  // The fill has to preserve the path, because the stroke below outlines the same leaf. A plain
  // cairo_fill would clear it and leave nothing to stroke.
  cairo_fill_preserve(s.cr);
  tip.darker(0.35).use(s.cr, 0.35 * alpha);
  cairo_set_line_width(s.cr, 0.9);
  cairo_stroke(s.cr);
}

// The four fingers and thumb of an open hand, palm up, mirrored by dir.
void hand(Scene& s, double x, double y, double size, double dir, const Color& skin,
          const Color& rim) {
  // Each horizontal offset and each lean here is multiplied by dir, and no vertical offset is, so
  // a call with -1 gives the mirror image of a call with 1. Another magnitude would stretch the
  // hand sideways as well.
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  // Palm: a rounded wedge widening upwards from the wrist.
  cairo_move_to(cr, x - dir * size * 0.2, y + size * 0.55);
  cairo_curve_to(cr, x - dir * size * 0.45, y + size * 0.3, x - dir * size * 0.5, y - size * 0.05,
                 x - dir * size * 0.38, y - size * 0.2);
  cairo_line_to(cr, x + dir * size * 0.32, y - size * 0.12);
  cairo_curve_to(cr, x + dir * size * 0.38, y + size * 0.1, x + dir * size * 0.3, y + size * 0.35,
                 x + dir * size * 0.18, y + size * 0.55);
  cairo_close_path(cr);
  p.linear(x, y - size * 0.2, x, y + size * 0.6, {{0, skin.lighter(0.2)}, {1, skin.darker(0.15)}});
  cairo_fill(cr);
  // Fingers fanning outwards and up, the thumb on the inner side.
  for (int i = 0; i < 4; ++i) {
    // t takes the values 0, 1/3, 2/3 and 1. The finger root moves from 0.36 sizes on one side of x
    // to 0.14 on the other, the lean falls from 0.55 to 0.1 radians, and the lengths come to about
    // 0.5, 0.64, 0.64 and 0.4 sizes, the last one cut by the factor 0.8.
    const double t = i / 3.0;
    const double bx = x - dir * size * (0.36 - t * 0.5), by = y - size * (0.16 - t * 0.04);
    const double a = -kPi / 2 - dir * (0.55 - t * 0.45);
    const double len = size * (0.5 + 0.16 * std::sin(t * kPi)) * (i == 3 ? 0.8 : 1.0);
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    // The finger is laid out pointing straight up, which is angle -kPi / 2, so adding kPi / 2
    // gives the turn that brings it to a.
    cairo_rotate(cr, a + kPi / 2);
    // The rectangle reaches 0.08 sizes below its root so that it overlaps the palm and no gap
    // opens at the knuckle. Its corner radius is half its width, which rounds the ends fully.
    p.roundedRect(-size * 0.085, -len, size * 0.17, len + size * 0.08, size * 0.085);
    // Cairo stores path points already transformed, so the finger stays turned after the restore,
    // while the gradient below is set in the unturned coordinates that bx and by belong to.
    cairo_restore(cr);
    p.linear(bx, by - len, bx, by, {{0, skin.lighter(0.3)}, {1, skin}});
    cairo_fill_preserve(cr);
    p.stroke(rim.withAlpha(0.25), 1);
  }
  cairo_save(cr);
  cairo_translate(cr, x + dir * size * 0.3, y + size * 0.12);
  cairo_rotate(cr, dir * 0.5);
  p.roundedRect(-size * 0.09, -size * 0.42, size * 0.18, size * 0.48, size * 0.09);
  cairo_restore(cr);
  p.fill(skin.lighter(0.1));
}

}  // namespace

void wing(Scene& s, double x, double y, double dir, double size, double lift, const Color& base,
          const Color& tip) {
  const int n = 11;
  const double a0 = -1.45 + 0.55 * (1 - lift), a1 = 0.95;
  const double wristA = -0.75 - 0.45 * lift;
  const double wx = x + dir * std::cos(wristA) * size * 0.38;
  const double wy = y + std::sin(wristA) * size * 0.38;
  auto angleOf = [&](double t) {
    double a = a0 + (a1 - a0) * t;
    // Taking the angle from kPi reflects it in the vertical: the cosine changes sign and the sine
    // stays, so 0.95 becomes about 2.19 and the feather still points equally far down, but to the
    // left.
    return dir > 0 ? a : kPi - a;
  };
  // Long flight feathers, then two rows of coverts over them.
  const double lens[3] = {1.0, 0.58, 0.3};
  const double widths[3] = {0.17, 0.15, 0.13};
  for (int layer = 0; layer < 3; ++layer) {
    // The mix amounts shift from row to row, 0.3, 0.15 and 0 for the root colour and 0, 0.25 and
    // 0.5 for the tip colour, so that the three rows can be told apart where they overlap.
    const Color b = base.mix(tip, 0.15 * (2 - layer));
    const Color t2 = tip.mix(base, 0.25 * layer);
    // Counting down starts beside the shoulder and ends at the wrist, so the longest, foremost
    // feather is painted last and lies over its neighbours.
    for (int i = n - 1; i >= 0; --i) {
      const double t = static_cast<double>(i) / (n - 1);
      // At t = 0 the root is the wrist itself. At t = 1 it has come 95 percent of the way to the
      // shoulder.
      const double bx = wx + (x - wx) * t * 0.95, by = wy + (y - wy) * t * 0.95;
      // Flight feathers shrink from a full size at the wrist to half a size near the shoulder. The
      // covert rows also take a factor rising from 0.9 to 1, so the second row goes from 0.522
      // sizes to 0.29.
      const double len = size * (0.5 + 0.5 * std::pow(1 - t, 1.1)) * lens[layer] *
                         (layer == 0 ? 1.0 : (0.9 + 0.1 * t));
      featherFill(s, bx, by, angleOf(t), len, size * widths[layer], -dir * 0.12, b, t2, 1);
    }
  }
  // The leading edge catches the light.
  cairo_move_to(s.cr, x, y);
  // Runs from shoulder to wrist and is stroked after all the feathers, since it has to cover their
  // roots.
  cairo_curve_to(s.cr, x + dir * size * 0.1, y - size * 0.2, wx - dir * size * 0.1, wy, wx, wy);
  s.p.stroke(base.lighter(0.5).withAlpha(0.8), size * 0.03);
}


void wings(Scene& s) {
  Painter& p = s.p;
  // These two values are the fallback position. argPair gets their addresses, so they have to be
  // set before the call.
  double fx = 0.5, fy = 0.45;
  s.argPair("wings", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), size = s.arg("wings", "size", 0.46) * s.h;
  p.glow(x, y, size * 1.2, s.pal.light, 0.6);
  const Color tip = s.pal.accent.mix(s.pal.skyLow, 0.3);
  // The two shoulders stand 0.06 sizes to either side of the centre, which leaves a gap of 0.12
  // sizes between the wings. Both calls read the same lift, so the pair stays symmetrical.
  wing(s, x + size * 0.06, y, 1, size, s.arg("wings", "lift", 0.85), s.pal.highlight, tip);
  wing(s, x - size * 0.06, y, -1, size, s.arg("wings", "lift", 0.85), s.pal.highlight, tip);
}

void orb(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.45;
  s.argPair("orb", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), r = s.arg("orb", "r", 0.07) * s.w;
  p.glow(x, y, r * 5, s.pal.light, 0.9);
  // The rays start at the rim radius r and are painted before the disc, so the disc hides their
  // inner ends.
  p.rays(x, y, 12, r, r * 4.5, 0.08, s.pal.highlight, 0.5, 0.1);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  // The centre of the gradient is moved up and to the left by 0.3 r, which makes the flat disc
  // look like a ball lit from that side.
  p.fillRadial(x - r * 0.3, y - r * 0.3, 0, r * 1.1,
               {{0, Color::hex(0xffffff)}, {0.6, s.pal.highlight}, {1, s.pal.accent}});
}

void seated(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  double fx = 0.5, fy = 0.5;
  s.argPair("seated", "at", &fx, &fy);
  // y is the top of the figure, not its middle: the head starts at y + 0.005 H and the legs end
  // near y + 0.91 H. Offsets below are shares of H, so the figure scales as a whole.
  const double x = s.X(fx), y = s.Y(fy), H = s.arg("seated", "size", 0.42) * s.h;
  const Color body = s.pal.shadow.mix(s.pal.skyMid, 0.6);
  const Color rim = s.pal.light;
  p.glow(x, y + H * 0.4, H * 1.0, s.pal.accent, 0.55);
  // One outline for the body in lotus pose: shoulders, arms down to the hands on the knees,
  // folded legs; the head apart.
  auto half = [&](double d, bool first) {
    const auto X = [&](double v) { return x + d * v * H; };
    const auto Y = [&](double v) { return y + v * H; };
    // Only the first half of an outline may start with a move. A second cairo_move_to would split
    // the body into two subpaths.
    if (first) cairo_move_to(cr, X(0.0), Y(0.17));
    cairo_curve_to(cr, X(0.04), Y(0.17), X(0.05), Y(0.2), X(0.14), Y(0.23));
    cairo_curve_to(cr, X(0.2), Y(0.25), X(0.21), Y(0.32), X(0.21), Y(0.4));
    cairo_curve_to(cr, X(0.22), Y(0.5), X(0.24), Y(0.6), X(0.3), Y(0.68));
    cairo_curve_to(cr, X(0.36), Y(0.72), X(0.44), Y(0.74), X(0.47), Y(0.8));
    cairo_curve_to(cr, X(0.49), Y(0.86), X(0.4), Y(0.9), X(0.25), Y(0.91));
    cairo_curve_to(cr, X(0.15), Y(0.92), X(0.06), Y(0.9), X(0.0), Y(0.88));
  };
  auto silhouette = [&] {
    // This leaves the pen at the bottom centre. The left side therefore has to be traced upwards
    // from there, with the same control points in reverse order, and a change to a curve in half
    // needs the matching change below to keep the body symmetrical.
    half(1, true);
    // Back up the left side, mirrored.
    cairo_curve_to(cr, x - H * 0.06, y + H * 0.9, x - H * 0.15, y + H * 0.92, x - H * 0.25,
                   y + H * 0.91);
    cairo_curve_to(cr, x - H * 0.4, y + H * 0.9, x - H * 0.49, y + H * 0.86, x - H * 0.47,
                   y + H * 0.8);
    cairo_curve_to(cr, x - H * 0.44, y + H * 0.74, x - H * 0.36, y + H * 0.72, x - H * 0.3,
                   y + H * 0.68);
    cairo_curve_to(cr, x - H * 0.24, y + H * 0.6, x - H * 0.22, y + H * 0.5, x - H * 0.21,
                   y + H * 0.4);
    cairo_curve_to(cr, x - H * 0.21, y + H * 0.32, x - H * 0.2, y + H * 0.25, x - H * 0.14,
                   y + H * 0.23);
    cairo_curve_to(cr, x - H * 0.05, y + H * 0.2, x - H * 0.04, y + H * 0.17, x, y + H * 0.17);
    cairo_close_path(cr);
    // Without a new subpath cairo_arc would draw a line from the neck to the start of the circle.
    // The head ends at 0.155 H and the shoulders begin at 0.17 H, so the two shapes stay apart.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y + H * 0.08, H * 0.075, 0, 2 * kPi);
  };
  silhouette();
  p.linear(0, y, 0, y + H, {{0, body.lighter(0.12)}, {1, body.darker(0.15)}});
  cairo_fill(cr);
  // The fill has used up the path, so the outline is traced again for the rim of light.
  silhouette();
  p.stroke(rim.withAlpha(0.6), 1.8);
  // The inner edge of each arm and the fold of the legs, drawn in light.
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, x + d * H * 0.14, y + H * 0.33);
    cairo_curve_to(cr, x + d * H * 0.13, y + H * 0.45, x + d * H * 0.15, y + H * 0.58,
                   x + d * H * 0.24, y + H * 0.7);
    p.stroke(rim.withAlpha(0.35), 1.4);
    cairo_move_to(cr, x + d * H * 0.3, y + H * 0.74);
    // Both passes of the loop end at the same point on the centre line, so the two strokes join
    // into one fold across the legs.
    cairo_curve_to(cr, x + d * H * 0.18, y + H * 0.78, x + d * H * 0.06, y + H * 0.8, x,
                   y + H * 0.8);
    p.stroke(rim.withAlpha(0.3), 1.4);
    cairo_arc(cr, x + d * H * 0.33, y + H * 0.71, H * 0.022, 0, 2 * kPi);
    p.fill(rim.withAlpha(0.7));
  }
  // The light within, at the heart, and a quiet glow at the brow.
  p.glow(x, y + H * 0.42, H * 0.32, s.pal.highlight, 1.0);
  p.sparkle(x, y + H * 0.42, H * 0.1, Color::hex(0xffffff));
  p.glow(x, y + H * 0.06, H * 0.1, s.pal.light, 0.7);
}

void ripples(Scene& s) {
  double fx = 0.5, fy = 0.6;
  s.argPair("ripples", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy);
  const int n = static_cast<int>(s.arg("ripples", "n", 6));
  const double flat = s.arg("ripples", "flat", 1.0);
  for (int i = 1; i <= n; ++i) {
    const double r = s.w * 0.07 * i * s.arg("ripples", "step", 1.0);
    s.p.ellipse(x, y, r, r * flat);
    // Dividing by n + 1 keeps the last ring visible: with n = 6 the opacity falls from about 0.43
    // on the first ring to 0.07 on the sixth. With n at 0 or below the loop draws nothing.
    s.p.stroke(s.pal.highlight.withAlpha(0.5 * (1.0 - static_cast<double>(i) / (n + 1))), 2.2);
  }
}

void embrace(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.3;
  s.argPair("embrace", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), H = s.arg("embrace", "size", 0.6) * s.h;
  p.glow(x, y + H * 0.35, H * 0.95, s.pal.light, 0.8);
  // The guardian, head bowed over the one it holds, wings curving forward round them both.
  Person g;
  g.x = x;
  g.y = y;
  // Place and height are filled in before headRadius, shoulderY and shoulder are asked of g
  // further down. The child is then placed from those answers, so keep the order guardian, child,
  // hands.
  g.height = H;
  g.robe = s.pal.highlight.mix(s.pal.accent, 0.18);
  g.mantle = s.pal.accent.mix(s.pal.highlight, 0.45);
  g.skin = Color::hex(0xf6dcc8);
  g.hair = s.pal.accent2.mix(Color::hex(0xb07a2a), 0.3);
  g.rim = s.pal.light;
  g.rimAlpha = 0.8;
  g.hairStyle = Person::Hair::kLong;
  g.face = Person::Face::kSerene;
  g.tilt = 0.1;
  g.flare = 1.2;
  g.wingSpan = H * 0.6;
  g.wingLift = 0.2;
  g.wingBase = s.pal.highlight;
  g.wingTip = s.pal.accent.mix(s.pal.highlight, 0.4);
  g.haloRadius = g.headRadius() * 1.6;
  g.haloColor = s.pal.light;
  // The one held, seen from behind, its head against the guardian's heart.
  Person c;
  c.height = H * 0.6;
  c.headScale = 1.1;
  c.x = x + H * 0.01;
  // The child hangs from the guardian's shoulder line rather than from y, so it follows when the
  // guardian is moved or resized.
  c.y = g.shoulderY() + H * 0.07;
  c.back = true;
  c.robe = s.pal.accent.mix(s.pal.shadow, 0.2);
  c.skin = Color::hex(0xe8b48e);
  c.hair = Color::hex(0x6a3c22);
  c.rim = s.pal.light;
  c.rimAlpha = 0.8;
  c.hairStyle = Person::Hair::kCurly;
  c.age = Person::Age::kChild;
  c.flare = 0.8;
  // Its arms up round the guardian's neck.
  c.leftHand = Person::Point{g.shoulder(-1).x + H * 0.02, g.shoulderY() + H * 0.01};
  c.rightHand = Person::Point{g.shoulder(1).x - H * 0.02, g.shoulderY() + H * 0.005};
  // The guardian's arms go round the child: one across its back, one lower, holding it up.
  g.leftHand = Person::Point{c.x - c.height * 0.04, c.shoulderY() + c.height * 0.12};
  // Hand targets are shares of the child's height from its own centre and shoulder line. With H =
  // 100 the child is 60 tall, and this hand lands 4.2 to the right of its centre and 18 below its
  // shoulders.
  g.rightHand = Person::Point{c.x + c.height * 0.07, c.shoulderY() + c.height * 0.3};
  // Set for the split drawing below: guardian first, then the child over its robe, then the
  // guardian's arms over the child's back. Drawing the arms together with the guardian would put
  // them behind the child.
  g.armsLater = true;
  g.draw(s);
  c.draw(s);
  g.drawArms(s);
}

void hands(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.66;
  s.argPair("hands", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), size = s.arg("hands", "size", 0.3) * s.w;
  const Color skin = s.pal.highlight.mix(s.pal.light, 0.45).mix(s.pal.accent, 0.1);
  const Color sleeve = s.pal.accent.mix(s.pal.highlight, 0.2);
  // Sleeves rising from below into the wrists.
  for (double dir : {-1.0, 1.0}) {
    cairo_move_to(s.cr, x + dir * size * 0.1, y + size * 0.5);
    // The sleeves run 5 units past the lower edge of the picture, so that no gap shows there.
    cairo_curve_to(s.cr, x + dir * size * 0.12, y + size * 0.8, x + dir * size * 0.2,
                   y + size * 1.1, x + dir * size * 0.3, s.y + s.h + 5);
    cairo_line_to(s.cr, x + dir * size * 1.1, s.y + s.h + 5);
    cairo_curve_to(s.cr, x + dir * size * 0.8, y + size * 1.0, x + dir * size * 0.6, y + size * 0.7,
                   x + dir * size * 0.5, y + size * 0.45);
    cairo_close_path(s.cr);
    p.fillLinear(0, y + size * 0.4, 0, s.y + s.h,
                 {{0, sleeve}, {0.5, sleeve.darker(0.3)}, {1, sleeve.darker(0.6)}});
    cairo_move_to(s.cr, x + dir * size * 0.1, y + size * 0.5);
    // This curve shares its end points with the top of the sleeve, so the trim closes the opening.
    // If the cuff moves, both have to move.
    cairo_curve_to(s.cr, x + dir * size * 0.2, y + size * 0.44, x + dir * size * 0.4,
                   y + size * 0.42, x + dir * size * 0.5, y + size * 0.45);
    p.stroke(s.pal.accent2.withAlpha(0.9), size * 0.03);
  }
  // The palm ends 0.55 hand sizes below its centre, which here is 0.1 + 0.55 * 0.62, about 0.44
  // sizes below y. That is just where the cuffs sit, so hand and sleeve meet.
  hand(s, x - size * 0.3, y + size * 0.1, size * 0.62, -1, skin, s.pal.light);
  hand(s, x + size * 0.3, y + size * 0.1, size * 0.62, 1, skin, s.pal.light);
  // The healing light held between them.
  const double oy = y - size * 0.35;
  p.glow(x, oy, size * 1.6, s.pal.light, 1.0);
  p.rays(x, oy, 16, size * 0.14, size * 1.3, 0.09, s.pal.highlight, 0.5, 0.2);
  cairo_arc(s.cr, x, oy, size * 0.16, 0, 2 * kPi);
  p.fillRadial(x, oy, 0, size * 0.17,
               {{0, Color::hex(0xffffff)}, {0.6, s.pal.highlight}, {1, s.pal.light}});
  for (int i = 0; i < 10; ++i) {
    // The angle stays within 0.9 radians of straight up, so the sparks rise from the light in a
    // cone and do not fall on the palms.
    const double a = -kPi / 2 + s.rng.range(-0.9, 0.9), d = size * s.rng.range(0.4, 1.3);
    p.sparkle(x + std::cos(a) * d, oy + std::sin(a) * d, s.rng.range(5, 11), Color::hex(0xffffff),
              0.8);
  }
}

void dove(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  double fx = 0.5, fy = 0.38;
  s.argPair("dove", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), size = s.arg("dove", "size", 0.5) * s.w;
  const Color white = s.pal.highlight;
  const Color shade = s.pal.skyLow.mix(s.pal.highlight, 0.55);
  p.glow(x, y, size * 1.2, s.pal.light, 0.7);
  // Far wing behind the body, both wings raised back over the tail.
  wing(s, x + size * 0.04, y - size * 0.06, -1, size * 0.6, 1.0, white.darker(0.08), shade);
  // Tail fan.
  for (int i = 0; i < 5; ++i) {
    // With y growing downwards, these angles run from about 112 to 132 degrees and point down and
    // to the left, away from the head.
    const double a = kPi * 0.62 + i * 0.09;
    p.leaf(x - size * 0.18, y + size * 0.12, a, size * 0.34, size * 0.09);
    p.fill(white.mix(shade, 0.2 + 0.1 * i));
  }
  // Body and head, facing up and right.
  cairo_move_to(cr, x - size * 0.25, y + size * 0.2);
  cairo_curve_to(cr, x - size * 0.1, y + size * 0.18, x + size * 0.14, y + size * 0.1,
                 x + size * 0.24, y - size * 0.12);
  cairo_curve_to(cr, x + size * 0.26, y - size * 0.2, x + size * 0.2, y - size * 0.26,
                 x + size * 0.13, y - size * 0.22);
  cairo_curve_to(cr, x + size * 0.02, y - size * 0.1, x - size * 0.1, y + size * 0.0,
                 x - size * 0.25, y + size * 0.2);
  cairo_close_path(cr);
  p.fillLinear(x, y - size * 0.2, x, y + size * 0.2, {{0, Color::hex(0xffffff)}, {1, shade}});
  cairo_arc(cr, x + size * 0.19, y - size * 0.2, size * 0.075, 0, 2 * kPi);
  p.fill(Color::hex(0xffffff));
  cairo_move_to(cr, x + size * 0.255, y - size * 0.225);
  cairo_line_to(cr, x + size * 0.33, y - size * 0.2);
  cairo_line_to(cr, x + size * 0.255, y - size * 0.185);
  cairo_close_path(cr);
  p.fill(s.pal.accent2);
  cairo_arc(cr, x + size * 0.205, y - size * 0.215, size * 0.012, 0, 2 * kPi);
  p.fill(s.pal.shadow);
  // An olive sprig in the beak.
  cairo_move_to(cr, x + size * 0.31, y - size * 0.2);
  cairo_curve_to(cr, x + size * 0.36, y - size * 0.14, x + size * 0.4, y - size * 0.1,
                 x + size * 0.42, y - size * 0.02);
  p.stroke(Color::hex(0x6a8a3a), size * 0.012);
  for (int i = 0; i < 4; ++i) {
    const double t = 0.2 + 0.22 * i;
    // The leaves sit on the straight line between the two ends of the stalk, from 0.31, -0.2 to
    // 0.42, -0.02 in sizes, at t = 0.2, 0.42, 0.64 and 0.86. Moving the stalk means changing these
    // numbers too.
    const double lx = x + size * (0.31 + 0.11 * t), ly = y - size * (0.2 - 0.18 * t);
    p.leaf(lx, ly, (i % 2 == 0) ? 0.3 : 2.2, size * 0.08, size * 0.03);
    p.fill(Color::hex(0x86a850));
  }
  // Near wing over the body, swept back so the head stays clear.
  wing(s, x - size * 0.02, y + size * 0.02, -1, size * 0.7, 0.75, Color::hex(0xffffff), shade);
}

void swans(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double cx = s.X(0.5), wl = s.horizon + s.h * s.arg("swans", "dy", 0.12);
  const double size = s.arg("swans", "size", 0.5) * s.w;
  const Color white = s.pal.highlight;
  const Color shade = s.pal.accent.mix(s.pal.highlight, 0.55);
  p.glow(cx, wl - size * 0.55, size * 1.1, s.pal.light, 0.7);
  for (int side = 0; side < 2; ++side) {
    // d mirrors each horizontal offset about cx, so the two birds face each other and their necks
    // together close the shape of a heart.
    const double d = side == 0 ? -1 : 1;
    // Body: a rounded boat, tail raised at the outer end.
    cairo_move_to(cr, cx + d * size * 0.04, wl - size * 0.12);
    cairo_curve_to(cr, cx + d * size * 0.02, wl + size * 0.04, cx + d * size * 0.3,
                   wl + size * 0.06, cx + d * size * 0.5, wl - size * 0.02);
    cairo_curve_to(cr, cx + d * size * 0.58, wl - size * 0.06, cx + d * size * 0.62,
                   wl - size * 0.16, cx + d * size * 0.66, wl - size * 0.2);
    cairo_curve_to(cr, cx + d * size * 0.5, wl - size * 0.2, cx + d * size * 0.3, wl - size * 0.22,
                   cx + d * size * 0.04, wl - size * 0.12);
    cairo_close_path(cr);
    p.fillLinear(0, wl - size * 0.22, 0, wl + size * 0.05, {{0, Color::hex(0xffffff)}, {1, shade}});
    // Folded wing feathers.
    for (int i = 0; i < 4; ++i) {
      // kPi + 0.25 is the mirror image of -0.25, which makes the feathers of both birds rise
      // towards their own tails.
      p.leaf(cx + d * size * (0.14 + i * 0.07), wl - size * 0.08, d > 0 ? -0.25 : kPi + 0.25,
             size * 0.3, size * 0.09, 0.1);
      p.fill(white.mix(shade, 0.15 + 0.12 * i).withAlpha(0.95));
    }
    // Neck: half of a heart, from the breast up and round to the head at the top.
    cairo_move_to(cr, cx + d * size * 0.06, wl - size * 0.12);
    cairo_curve_to(cr, cx + d * size * 0.3, wl - size * 0.35, cx + d * size * 0.42, wl - size * 0.6,
                   cx + d * size * 0.3, wl - size * 0.78);
    cairo_curve_to(cr, cx + d * size * 0.22, wl - size * 0.9, cx + d * size * 0.06,
                   wl - size * 0.88, cx + d * size * 0.05, wl - size * 0.74);
    p.stroke(white, size * 0.055);
    cairo_arc(cr, cx + d * size * 0.055, wl - size * 0.74, size * 0.045, 0, 2 * kPi);
    p.fill(white);
    // Beak, pointing down to the middle.
    cairo_move_to(cr, cx + d * size * 0.03, wl - size * 0.75);
    // The tip stops 0.005 sizes short of the centre line, so the two beaks almost touch: at size
    // 400 they are 4 units apart.
    cairo_line_to(cr, cx + d * size * 0.005, wl - size * 0.66);
    cairo_line_to(cr, cx + d * size * 0.07, wl - size * 0.71);
    cairo_close_path(cr);
    p.fill(Color::hex(0xf08a3a));
    cairo_arc(cr, cx + d * size * 0.06, wl - size * 0.755, size * 0.009, 0, 2 * kPi);
    p.fill(s.pal.shadow);
  }
  p.glow(cx, wl - size * 0.45, size * 0.16, s.pal.accent, 0.8);
  p.heart(cx, wl - size * 0.45, size * 0.12);
  p.fill(s.pal.accent.lighter(0.35).withAlpha(0.9));
}

void butterfly(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  double fx = 0.5, fy = 0.42;
  s.argPair("butterfly", "at", &fx, &fy);
  const double x = s.X(fx), y = s.Y(fy), size = s.arg("butterfly", "size", 0.36) * s.w;
  const double tilt = s.arg("butterfly", "tilt", -0.15);
  // From here to the restore the origin is the centre of the butterfly and the axes are turned by
  // tilt, so coordinates are plain shares of size. The restore has to match this save, or whatever
  // is drawn next would be shifted and turned as well.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  p.glow(0, 0, size * 1.4, s.pal.light, 0.7);
  for (double d : {-1.0, 1.0}) {
    // Upper wing.
    cairo_move_to(cr, 0, -size * 0.05);
    cairo_curve_to(cr, d * size * 0.3, -size * 0.75, d * size * 1.05, -size * 0.85, d * size * 0.95,
                   -size * 0.35);
    cairo_curve_to(cr, d * size * 0.9, -size * 0.05, d * size * 0.5, size * 0.05, 0, size * 0.02);
    cairo_close_path(cr);
    p.fillRadial(d * size * 0.15, -size * 0.1, size * 0.05, size * 1.0,
                 {{0, s.pal.light.lighter(0.4)},
                  {0.45, s.pal.accent},
                  {0.85, s.pal.accent.darker(0.35)},
                  {1, s.pal.shadow}});
    // Lower wing.
    cairo_move_to(cr, 0, size * 0.02);
    cairo_curve_to(cr, d * size * 0.6, size * 0.02, d * size * 0.8, size * 0.35, d * size * 0.55,
                   size * 0.62);
    cairo_curve_to(cr, d * size * 0.35, size * 0.85, d * size * 0.08, size * 0.5, 0, size * 0.12);
    cairo_close_path(cr);
    p.fillRadial(d * size * 0.1, size * 0.1, size * 0.05, size * 0.8,
                 {{0, s.pal.light},
                  {0.5, s.pal.accent2},
                  {0.9, s.pal.accent.darker(0.4)},
                  {1, s.pal.shadow}});
    // Veins and eye spots.
    for (int i = 0; i < 4; ++i) {
      // The angles lean 0.4, 0.7, 1.0 and 1.3 radians away from straight up, to the side given by
      // d. The cosine then already carries the sign for the left or right wing.
      const double a = -kPi / 2 + d * (0.4 + i * 0.3);
      cairo_move_to(cr, 0, -size * 0.02);
      cairo_line_to(cr, std::cos(a) * size * 0.8 * (d > 0 ? 1 : 1), std::sin(a) * size * 0.7);
      p.stroke(s.pal.shadow.withAlpha(0.22), 1.2);
    }
    // Each entry holds the sideways offset, the vertical offset and the radius in sizes. Negative
    // means up, so two spots fall on the upper wing and one on the lower.
    for (auto [ex, ey, er] : {std::tuple{0.7, -0.45, 0.09}, std::tuple{0.45, -0.6, 0.05},
                              std::tuple{0.45, 0.45, 0.07}}) {
      cairo_arc(cr, d * size * ex, size * ey, size * er, 0, 2 * kPi);
      p.fill(s.pal.highlight.withAlpha(0.85));
      cairo_arc(cr, d * size * ex, size * ey, size * er * 0.5, 0, 2 * kPi);
      p.fill(s.pal.shadow.withAlpha(0.6));
    }
    cairo_move_to(cr, 0, -size * 0.12);
    cairo_curve_to(cr, d * size * 0.05, -size * 0.3, d * size * 0.12, -size * 0.4, d * size * 0.2,
                   -size * 0.45);
    p.stroke(s.pal.shadow, 1.8);
    cairo_arc(cr, d * size * 0.2, -size * 0.45, size * 0.02, 0, 2 * kPi);
    p.fill(s.pal.shadow);
  }
  // The body comes last and spans from -0.22 to 0.38 sizes, covering the seam where the wings
  // meet.
  p.ellipse(0, size * 0.08, size * 0.045, size * 0.3);
  p.fill(s.pal.shadow);
  cairo_restore(cr);
}

void caller(Scene& s) {
  double fx = 0.5, fy = 0.7;
  s.argPair("caller", "at", &fx, &fy);
  const double H = s.arg("caller", "size", 0.2) * s.h;
  // Seen from behind, hooded, looking up into the light: one hand reaching up to it, the
  // other opened at the side.
  Person q;
  q.height = H;
  q.x = s.X(fx);
  q.y = s.Y(fy);
  q.back = true;
  q.robe = s.pal.skyMid.mix(s.pal.accent, 0.35);
  q.mantle = s.pal.shadow.mix(s.pal.accent2, 0.35);
  q.skin = Color::hex(0xd8a47c);
  q.hair = Color::hex(0x3a2618);
  q.hairStyle = Person::Hair::kHood;
  q.rim = s.pal.light;
  q.rimAlpha = 0.9;
  q.tilt = -0.05;
  q.rightHand = Person::Point{q.x + H * 0.2, q.y - H * 0.18};
  // shoulderY is asked only after the height and y of the figure are set, and the same holds for
  // any hand placed from it.
  q.leftHand = Person::Point{q.x - H * 0.24, q.shoulderY() + H * 0.2};
  q.openHands = true;
  s.p.glow(q.x, q.y + H * 0.4, H * 1.0, s.pal.light, 0.4);
  q.draw(s);
}

void kiteFlyer(Scene& s) {
  double fx = 0.45, fy = 0.76;
  s.argPair("kiteflyer", "at", &fx, &fy);
  const double H = s.arg("kiteflyer", "size", 0.16) * s.h;
  // A child running with the kites, laughing, the strings gathered in a raised hand.
  Person q;
  q.height = H;
  q.headScale = 1.25;
  q.age = Person::Age::kChild;
  q.x = s.X(fx);
  q.y = s.Y(fy);
  q.robe = Color::hex(0xf0a030);
  q.trim = Color::hex(0xd04a5a);
  q.skin = Color::hex(0xe8b48e);
  q.hair = Color::hex(0x6a3a1e);
  q.hairStyle = Person::Hair::kCurly;
  q.rim = s.pal.light;
  q.rimAlpha = 0.8;
  q.face = Person::Face::kJoy;
  q.turn = 0.3;
  q.tilt = 0.1;
  q.flare = 0.85;
  q.bareForearms = true;
  double hx = 0.5, hy = 1.0;
  // The target is read from the settings of the kites, not of the flyer, so the raised hand goes
  // where that motif is told the strings are held. Moving the flyer alone leaves this hand in
  // place.
  s.argPair("kites", "hand", &hx, &hy);
  q.rightHand = Person::Point{s.X(hx), s.Y(hy)};
  q.leftHand = Person::Point{q.x - H * 0.26, q.shoulderY() + H * 0.1};
  q.openHands = true;
  s.p.glow(q.x, q.y + H * 0.4, H * 0.9, s.pal.light, 0.35);
  q.draw(s);
}

}  // namespace artgen::motifs
