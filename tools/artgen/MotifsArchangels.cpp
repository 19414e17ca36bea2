// The four archangels that lead the suits, each with its own scene, pose and attribute so
// that they can be told apart at a glance: dawn lifting the morning star against the rising
// sun, love with open arms before wings folded into a heart, the gardener kneeling at a
// seedling with a spade, and the sun carrying its disc.
#include <algorithm>
#include <cmath>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

const Color kAngelSkin = Color::hex(0xf6dcc8);
const Color kSpadeIron = Color::hex(0x9aa0a8);
const Color kWood = Color::hex(0x8a5a32);

Person angelBody(Scene& s, double x, double y, double H) {
  Person a;
  a.x = x;
  a.y = y;
  a.height = H;
  a.robe = s.pal.highlight.mix(s.pal.accent, 0.12);
  a.skin = kAngelSkin;
  a.hair = s.pal.accent2.mix(Color::hex(0xb07a2a), 0.3);
  a.rim = s.pal.light;
  a.rimAlpha = 0.7;
  a.hairStyle = Person::Hair::kLong;
  a.flare = 1.25;
  return a;
}

void halo(Scene& s, double x, double y, double r, double alpha = 1) {
  s.p.glow(x, y, r * 2.2, s.pal.light, 0.8 * alpha);
  cairo_arc(s.cr, x, y, r, 0, 2 * kPi);
  s.p.stroke(s.pal.light.lighter(0.4).withAlpha(0.95 * alpha), std::max(1.5, r * 0.12));
}

// Points of the heart curve, point downwards, for t in [0, 2 pi); `r` is about half its width.
void heartPoint(double cx, double cy, double r, double t, double* x, double* y) {
  const double ux = 16 * std::pow(std::sin(t), 3);
  const double uy =
      -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
  *x = cx + ux / 16 * r;
  *y = cy + uy / 16 * r;
}

void heartCurve(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i <= 120; ++i) {
    double x = 0, y = 0;
    heartPoint(cx, cy, r, 2 * kPi * i / 120, &x, &y);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

}  // namespace

void dawnAngel(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.3;
  s.argPair("dawnangel", "at", &fx, &fy);
  const double H = s.arg("dawnangel", "size", 0.52) * s.h;
  const double x = s.X(fx), y = s.Y(fy);
  // Facing us in the first light, robed in the colours of the sunrise, lifting the morning
  // star with one hand and opening the other in welcome.
  Person a = angelBody(s, x, y, H);
  a.robe = s.pal.highlight.mix(Color::hex(0xffdcae), 0.35);
  a.mantle = s.pal.accent.mix(s.pal.highlight, 0.45);
  a.trim = Color::hex(0xe0a84a);
  a.rim = s.pal.light.lighter(0.3);
  a.rimAlpha = 0.9;
  a.face = Person::Face::kSmile;
  a.turn = 0.25;
  a.tilt = 0.07;
  a.openHands = true;
  const Person::Point star{x + H * 0.2, y - H * 0.2};
  a.rightHand = Person::Point{star.x - H * 0.01, star.y + H * 0.06};
  a.leftHand = Person::Point{x - H * 0.25, a.shoulderY() + H * 0.24};
  a.wingSpan = H * 0.7;
  a.wingLift = 0.95;
  a.wingBase = s.pal.highlight.mix(s.pal.light, 0.35);
  a.wingTip = s.pal.accent.mix(Color::hex(0xffb070), 0.45);
  a.haloRadius = a.headRadius() * 1.6;
  a.haloColor = s.pal.light;
  p.glow(x, y + H * 0.2, H * 0.9, s.pal.light, 0.45);
  a.draw(s);
  // The morning star in the raised hand.
  const Person::Point held = a.handAt(1);
  p.glow(held.x, held.y - H * 0.06, H * 0.4, s.pal.light, 0.9);
  p.rays(held.x, held.y - H * 0.06, 12, H * 0.02, H * 0.22, 0.09, s.pal.highlight, 0.6, 0.1);
  p.sparkle(held.x, held.y - H * 0.06, H * 0.09, Color::hex(0xffffff));
}

void loveAngel(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.26;
  s.argPair("loveangel", "at", &fx, &fy);
  const double H = s.arg("loveangel", "size", 0.56) * s.h;
  const double x = s.X(fx), y = s.Y(fy);
  Person a = angelBody(s, x, y, H);
  const double sy = a.shoulderY();
  // Wings drawn forward until together they make a heart around the angel.
  const double hr = H * 0.62, hcx = x, hcy = sy + H * 0.2;
  const Color feather = s.pal.highlight, tip = s.pal.accent.mix(Color::hex(0xf07a9a), 0.5);
  p.glow(hcx, hcy, hr * 1.7, s.pal.accent, 0.5);
  cairo_save(s.cr);
  heartCurve(s.cr, hcx, hcy, hr);
  cairo_clip(s.cr);
  heartCurve(s.cr, hcx, hcy, hr);
  p.fillRadial(hcx, hcy, hr * 0.2, hr * 1.1,
               {{0, Color::hex(0xffffff)}, {0.6, feather.mix(tip, 0.25)}, {1, tip}});
  // Rows of feathers following the outline, the outer ones longest and pinkest.
  for (int row = 0; row < 5; ++row) {
    const double k = 1.0 - row * 0.12;
    const int n = 44 - row * 5;
    for (int i = 0; i < n; ++i) {
      const double t = 2 * kPi * (i + 0.5 * (row % 2)) / n;
      double px = 0, py = 0, qx = 0, qy = 0;
      heartPoint(hcx, hcy, hr * k, t, &px, &py);
      heartPoint(hcx, hcy, hr * (k - 0.2), t, &qx, &qy);
      const double ang = std::atan2(py - qy, px - qx);
      p.leaf(qx, qy, ang, hr * 0.24, hr * 0.1, 0);
      p.fillLinear(qx, qy, px, py,
                   {{0, feather}, {1, tip.mix(feather, row * 0.18).withAlpha(0.95)}});
      p.leaf(qx, qy, ang, hr * 0.24, hr * 0.1, 0);
      p.stroke(tip.darker(0.3).withAlpha(0.25), 0.8);
    }
  }
  cairo_restore(s.cr);
  heartCurve(s.cr, hcx, hcy, hr);
  p.stroke(s.pal.light.lighter(0.3).withAlpha(0.8), 2.5);
  halo(s, x, y, a.headRadius() * 1.6);
  // Arms held out, palms up, offering a glowing heart that rests in both hands.
  const double bx = x, by = sy + H * 0.23;
  a.face = Person::Face::kSmile;
  a.mantle = s.pal.accent.mix(s.pal.highlight, 0.5);
  a.openHands = true;
  a.leftHand = Person::Point{x - H * 0.07, by + H * 0.075};
  a.rightHand = Person::Point{x + H * 0.07, by + H * 0.075};
  a.handsLater = true;
  a.draw(s);
  p.glow(bx, by, H * 0.34, s.pal.accent, 1.0);
  p.rays(bx, by, 14, H * 0.08, H * 0.34, 0.08, s.pal.light, 0.45, 0.1);
  p.heart(bx, by, H * 0.16);
  p.fillRadial(bx - H * 0.02, by - H * 0.025, 0, H * 0.11,
               {{0, Color::hex(0xffe0ea)}, {1, Color::hex(0xd8325e)}});
  p.sparkle(bx - H * 0.03, by - H * 0.035, H * 0.025, Color::hex(0xffffff));
  a.drawHands(s);
}

void gardenAngel(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double H = s.arg("gardenangel", "size", 0.56) * s.h;
  const double x0 = s.X(s.arg("gardenangel", "x", 0.42));
  const double G = s.Y(s.arg("gardenangel", "ground", 0.8));
  // Kneeling, facing us, over the seedling planted in front; wings folded up behind.
  Person a = angelBody(s, x0, 0, H);
  a.kneeling = true;
  a.y = G - (a.feetY() - a.y);
  a.hairStyle = Person::Hair::kBun;
  a.mantle = s.pal.accent.mix(s.pal.groundMid, 0.35);
  a.face = Person::Face::kSerene;
  a.tilt = 0.06;
  a.bareForearms = true;
  a.wingSpan = H * 0.55;
  a.wingLift = 0.85;
  a.wingBase = s.pal.highlight;
  a.wingTip = s.pal.accent.mix(s.pal.highlight, 0.35);
  a.haloRadius = a.headRadius() * 1.55;
  a.haloColor = s.pal.light;
  const double mx = x0 + H * 0.02, sx = mx, top = G - H * 0.22;
  // The hands cupped round the young plant's stem, one each side.
  a.leftHand = Person::Point{sx - H * 0.05, G - H * 0.12};
  a.rightHand = Person::Point{sx + H * 0.05, G - H * 0.13};
  a.openHands = true;
  a.handsLater = true;
  p.glow(x0, G - H * 0.35, H * 0.9, s.pal.light, 0.55);
  a.draw(s);
  // The mound the hands are in, and the seedling rising from it.
  p.ellipse(mx, G + H * 0.02, H * 0.14, H * 0.035);
  p.fillLinear(0, G - H * 0.015, 0, G + H * 0.055,
               {{0, Color::hex(0x6a4a30)}, {1, Color::hex(0x2e1e14)}});
  for (int i = 0; i < 7; ++i) {
    p.ellipse(mx + (i - 3) * H * 0.035, G - H * 0.005 + (i % 2) * H * 0.01, H * 0.012, H * 0.007);
    p.fill(Color::hex(0x8a6a4a, 0.6));
  }
  p.glow(sx, top + H * 0.04, H * 0.2, s.pal.light, 0.9);
  cairo_move_to(cr, sx, G + H * 0.01);
  cairo_curve_to(cr, sx - H * 0.02, G - H * 0.07, sx + H * 0.02, G - H * 0.15, sx, top);
  p.stroke(Color::hex(0x7cc45a), H * 0.012);
  for (double d : {-1.0, 1.0}) {
    p.leaf(sx, top + H * 0.01, d > 0 ? -0.4 : kPi + 0.4, H * 0.07, H * 0.038, -d * 0.15);
    p.fillLinear(sx, top, sx + d * H * 0.07, top,
                 {{0, Color::hex(0x4f9a3c)}, {1, Color::hex(0xb8ec8a)}});
  }
  a.drawHands(s);
  p.sparkle(sx, top - H * 0.01, H * 0.03, Color::hex(0xffffff));
  // The spade stands in the earth beside it.
  cairo_save(cr);
  cairo_translate(cr, mx + H * 0.3, G + H * 0.03);
  cairo_rotate(cr, 0.12);
  cairo_move_to(cr, -H * 0.04, -H * 0.07);
  cairo_line_to(cr, H * 0.04, -H * 0.07);
  cairo_line_to(cr, H * 0.038, 0);
  cairo_curve_to(cr, H * 0.03, H * 0.02, -H * 0.03, H * 0.02, -H * 0.038, 0);
  cairo_close_path(cr);
  p.fillLinear(-H * 0.04, 0, H * 0.04, 0,
               {{0, kSpadeIron.darker(0.3)}, {0.45, kSpadeIron.lighter(0.5)}, {1, kSpadeIron}});
  cairo_rectangle(cr, -H * 0.01, -H * 0.42, H * 0.02, H * 0.36);
  p.fillLinear(-H * 0.01, 0, H * 0.01, 0, {{0, kWood.lighter(0.2)}, {1, kWood.darker(0.3)}});
  cairo_move_to(cr, -H * 0.045, -H * 0.46);
  cairo_line_to(cr, H * 0.045, -H * 0.46);
  p.stroke(kWood.lighter(0.1), H * 0.018);
  cairo_move_to(cr, -H * 0.04, -H * 0.46);
  cairo_line_to(cr, -H * 0.012, -H * 0.41);
  cairo_move_to(cr, H * 0.04, -H * 0.46);
  cairo_line_to(cr, H * 0.012, -H * 0.41);
  p.stroke(kWood, H * 0.012);
  cairo_restore(cr);
  // Soil over the feet and the spade's blade.
  p.ellipse(mx + H * 0.3, G + H * 0.035, H * 0.07, H * 0.015);
  p.fill(Color::hex(0x3a2818));
}

void sunAngel(Scene& s) {
  Painter& p = s.p;
  double fx = 0.5, fy = 0.22;
  s.argPair("sunangel", "at", &fx, &fy);
  const double H = s.arg("sunangel", "size", 0.6) * s.h;
  const double x = s.X(fx), y = s.Y(fy);
  Person a = angelBody(s, x, y, H);
  // Against its own light the angel needs a darker edge to stand out.
  a.robe = s.pal.highlight.mix(Color::hex(0xffd27a), 0.45);
  a.rim = Color::hex(0xb0702a);
  a.rimAlpha = 0.55;
  const Color gold = Color::hex(0xffc83a), gold2 = Color::hex(0xfff0b0);
  const double sy = a.shoulderY();
  // The disc held high overhead, pouring its light over everything below.
  const double R = s.w * s.arg("sunangel", "disc", 0.15);
  const double dx = x, dy = y - a.headRadius() - R * 0.85;
  p.rays(dx, dy, 24, R, s.h * 1.3, 0.09, gold2, 0.4, 0.0, 0.08 * kPi, 0.92 * kPi);
  p.glow(dx, dy, s.w * 0.8, gold, 0.55);
  for (double d : {-1.0, 1.0})
    wing(s, x + d * H * 0.05, sy + H * 0.03, d, H * 0.85, 0.45, s.pal.highlight.mix(gold, 0.15),
         gold.mix(Color::hex(0xe0902a), 0.3));
  halo(s, x, y, a.headRadius() * 1.5, 0.7);
  a.leftHand = Person::Point{dx - R * 0.82, dy + R * 0.6};
  a.rightHand = Person::Point{dx + R * 0.82, dy + R * 0.6};
  a.handsLater = true;
  a.draw(s);
  p.rays(dx, dy, 32, R * 0.9, R * 2.0, 0.06, gold2, 0.7, 0.05);
  p.glow(dx, dy, R * 2.3, gold2, 0.8);
  cairo_arc(s.cr, dx, dy, R, 0, 2 * kPi);
  p.fillRadial(dx - R * 0.2, dy - R * 0.25, 0, R * 1.05,
               {{0, Color::hex(0xffffff)}, {0.45, gold2}, {0.85, gold}, {1, Color::hex(0xe0902a)}});
  cairo_arc(s.cr, dx, dy, R * 0.78, 0, 2 * kPi);
  p.stroke(Color::hex(0xe0902a).withAlpha(0.5), 2);
  p.star(dx, dy, R * 0.62, R * 0.36, 12, 0);
  p.fill(Color::hex(0xffffff, 0.55));
  a.drawHands(s);
}

}  // namespace artgen::motifs
