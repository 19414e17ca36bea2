// People: families, travellers, friends, drawn as opaque figures whose hands meet.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

const Color kSkins[] = {Color::hex(0xf2c9a8), Color::hex(0xc68e64), Color::hex(0x8a5a3c),
                        Color::hex(0xe8b48e)};
const Color kHairs[] = {Color::hex(0x3a2618), Color::hex(0x1e1410), Color::hex(0xc8c0b8),
                        Color::hex(0x7a3a1e)};

}  // namespace

void campfire(Scene& s, double x, double y, double size) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const Color flame = Color::hex(0xffb347).mix(s.pal.light, 0.2);
  p.glow(x, y - size * 0.3, size * 5, flame, 0.55);
  // Logs crossed under the flames.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, x - d * size * 0.7, y + size * 0.12);
    cairo_line_to(cr, x + d * size * 0.6, y - size * 0.1);
    p.stroke(Color::hex(0x4a2a18), size * 0.2);
  }
  for (int i = 0; i < 3; ++i) {
    const double dx = (i - 1) * size * 0.22, hgt = size * (i == 1 ? 1.25 : 0.85);
    cairo_move_to(cr, x + dx - size * 0.22, y);
    cairo_curve_to(cr, x + dx - size * 0.25, y - hgt * 0.5, x + dx + size * 0.05, y - hgt * 0.6,
                   x + dx, y - hgt);
    cairo_curve_to(cr, x + dx + size * 0.1, y - hgt * 0.55, x + dx + size * 0.28, y - hgt * 0.4,
                   x + dx + size * 0.22, y);
    cairo_close_path(cr);
    p.fillLinear(0, y - hgt, 0, y,
                 {{0, Color::hex(0xfff4c0)}, {0.5, flame}, {1, Color::hex(0xe0482a)}});
  }
  p.glow(x, y - size * 0.35, size * 1.2, Color::hex(0xfff0c0), 0.7);
}

void familyCircle(Scene& s) {
  Painter& p = s.p;
  const double cx = s.X(0.5), baseY = s.Y(s.arg("family", "y", 0.8));
  const double span = s.w * s.arg("family", "span", 0.78);
  const double H0 = s.h * s.arg("family", "size", 0.44);
  // Those who watch over the family: a heart of stars above it.
  const double hx = cx, hy = s.Y(s.arg("family", "heart", 0.24)), hr = s.w * 0.2;
  p.glow(hx, hy, hr * 2.2, s.pal.accent, 0.35);
  for (int i = 0; i < 30; ++i) {
    const double t = 2 * kPi * i / 30;
    // The classic heart curve, point downwards.
    const double ux = 16 * std::pow(std::sin(t), 3);
    const double uy = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    const double sx = hx + ux / 17 * hr, sy = hy + uy / 17 * hr;
    p.sparkle(sx, sy, i % 5 == 0 ? 9 : 5.5, s.pal.highlight, i % 5 == 0 ? 1.0 : 0.8);
  }
  struct Member {
    double height, headScale;
    Person::Hair hair;
    int skin, hairColour;
  };
  // Grandmother, father, a small child, mother, an older child, grandfather.
  const Member members[] = {{0.9, 1.0, Person::Hair::kBun, 0, 2},
                            {1.02, 1.0, Person::Hair::kShort, 1, 0},
                            {0.56, 1.3, Person::Hair::kShort, 1, 0},
                            {0.96, 1.0, Person::Hair::kLong, 3, 3},
                            {0.7, 1.2, Person::Hair::kLong, 2, 1},
                            {0.94, 1.0, Person::Hair::kBald, 2, 2}};
  const int n = 6;
  std::vector<Person> people(n);
  std::vector<double> depth(n);
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / (n - 1) * 2 - 1;  // -1 .. 1 across the arc
    depth[i] = u * u;  // the ends of the arc stand nearest, either side of the viewer
    const double k = 0.76 + 0.3 * depth[i];
    const Member& m = members[i];
    Person& q = people[i];
    q.height = H0 * k * m.height;
    q.headScale = m.headScale;
    const double feet = baseY + s.h * 0.08 * depth[i];
    q.x = cx + u * span / 2;
    q.y = feet - q.height + q.headRadius();
    q.hairStyle = m.hair;
    q.skin = kSkins[m.skin];
    q.hair = kHairs[m.hairColour];
    const Color robes[] = {s.pal.accent2.mix(s.pal.shadow, 0.45),
                           s.pal.skyMid.mix(s.pal.shadow, 0.1),
                           s.pal.accent.mix(s.pal.highlight, 0.15),
                           s.pal.accent.mix(s.pal.shadow, 0.5),
                           s.pal.accent2.mix(s.pal.accent, 0.3),
                           s.pal.groundFar.mix(s.pal.accent2, 0.35)};
    q.robe = robes[i];
    q.rim = Color::hex(0xffc878).mix(s.pal.light, 0.3);
    q.rimAlpha = 0.55;
    q.handsLater = true;
  }
  // Neighbours' hands meet halfway between their shoulders, at the smaller one's reach.
  for (int i = 0; i + 1 < n; ++i) {
    Person& l = people[i];
    Person& r = people[i + 1];
    const Person::Point a = l.shoulder(1), b = r.shoulder(-1);
    const double ya = a.y + l.height * 0.27, yb = b.y + r.height * 0.27;
    const Person::Point meet{(a.x + b.x) / 2, 0.6 * std::max(ya, yb) + 0.4 * std::min(ya, yb)};
    l.rightHand = meet;
    r.leftHand = meet;
  }
  // The hearth in the middle of the circle lights them all from within.
  p.glow(cx, baseY, s.w * 0.55, Color::hex(0xffb347), 0.35);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  for (int i : order) {
    p.glow(people[i].x, people[i].y + people[i].height * 0.4, people[i].height * 0.55,
           s.pal.light, 0.25);
    people[i].draw(s);
  }
  for (int i : order) people[i].drawHands(s);
  // The flames stand in front of the far ones.
  campfire(s, cx, baseY + s.h * 0.05, s.w * 0.05);
}

}  // namespace artgen::motifs
