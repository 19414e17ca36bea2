// People: families, travellers, friends, drawn as opaque figures whose hands meet.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Motifs.h"
#include "Person.h"

namespace artgen::motifs {

namespace {

// Each scene here is painted back to front straight onto the cairo surface, so the order of calls
// is also the order of overlap. Figures are set up as plain Person values first: height and
// position come before the hand targets, because the targets are worked out from shoulders. Where
// one body must pass between another's body and its hands or arms, the draw is split, and the
// held-back part is painted after the nearer body. Proportions are fractions of the scene or of a
// figure's height, and a few can be overridden by named arguments. The random details draw on the
// scene's own generator, so adding or dropping a draw shifts the ones after it.
const Color kSkins[] = {Color::hex(0xf2c9a8), Color::hex(0xc68e64), Color::hex(0x8a5a3c),
                        Color::hex(0xe8b48e)};
// Family members pick from this table by index 0 to 4, while the lantern walkers use only the
// first two entries, through skin % 2.
const Color kHairs[] = {Color::hex(0x3a2618), Color::hex(0x1e1410), Color::hex(0xc8c0b8),
                        Color::hex(0x7a3a1e), Color::hex(0xe6e2de)};

}  // namespace

// The point (x, y) is the middle of the fire at ground level, and size scales everything, so
// flames rise to 1.25 size above y. A wide glow goes down first and a small bright one last, which
// makes the core shine over the flames.
void campfire(Scene& s, double x, double y, double size) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const Color flame = Color::hex(0xffb347).mix(s.pal.light, 0.2);
  p.glow(x, y - size * 0.3, size * 5, flame, 0.55);
  // Logs crossed under the flames.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The sign d mirrors one log into the other: each starts low on one side and ends higher on the
  // opposite side, so the two cross near x.
  for (double d : {-1.0, 1.0}) {
    cairo_move_to(cr, x - d * size * 0.7, y + size * 0.12);
    cairo_line_to(cr, x + d * size * 0.6, y - size * 0.1);
    p.stroke(Color::hex(0x4a2a18), size * 0.2);
  }
  // Three flames stand 0.22 size apart, the middle one taller (1.25 against 0.85). Each is wider
  // than that spacing, so they overlap into one fire.
  for (int i = 0; i < 3; ++i) {
    const double dx = (i - 1) * size * 0.22, hgt = size * (i == 1 ? 1.25 : 0.85);
    cairo_move_to(cr, x + dx - size * 0.22, y);
    cairo_curve_to(cr, x + dx - size * 0.25, y - hgt * 0.5, x + dx + size * 0.05, y - hgt * 0.6,
                   x + dx, y - hgt);
    cairo_curve_to(cr, x + dx + size * 0.1, y - hgt * 0.55, x + dx + size * 0.28, y - hgt * 0.4,
                   x + dx + size * 0.22, y);
    cairo_close_path(cr);
    // The gradient runs from this flame's own tip, pale, to the ground line, red, so short and
    // tall flames both show the full range of colour.
    p.fillLinear(0, y - hgt, 0, y,
                 {{0, Color::hex(0xfff4c0)}, {0.5, flame}, {1, Color::hex(0xe0482a)}});
  }
  p.glow(x, y - size * 0.35, size * 1.2, Color::hex(0xfff0c0), 0.7);
}

// Painting runs from the starry heart through the hearth glow and the angel to the family, far to
// near, then their hands and finally the fire. All six people are fully placed before any hand is
// set, since a shared hand needs the shoulders of both neighbours.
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
    // The formula has y pointing up, so it is negated for a surface where y grows downwards. At t
    // = pi it gives 17, the lowest point; dividing by 17 puts that tip exactly hr below the
    // centre.
    const double uy =
        -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    const double sx = hx + ux / 17 * hr, sy = hy + uy / 17 * hr;
    // Every fifth star is larger and brighter, which gives six accents among the thirty.
    p.sparkle(sx, sy, i % 5 == 0 ? 9 : 5.5, s.pal.highlight, i % 5 == 0 ? 1.0 : 0.8);
  }
  // One row of the family table. The two integers index kSkins and kHairs, height multiplies the
  // common height H0, and a positive turn faces right in the picture, a negative one left.
  struct Member {
    double height, headScale;
    Person::Hair hair;
    int skin, hairColour;
    Person::Face face;
    Person::Age age;
    double turn;
    bool beard;
  };
  // Grandmother, father, a small child, mother, an older child, grandfather: each turned
  // towards the middle of the circle, each with a face of their own.
  using F = Person::Face;
  using A = Person::Age;
  const Member members[] = {
      {0.9, 1.0, Person::Hair::kBun, 0, 4, F::kSmile, A::kElder, 0.5, false},
      {1.02, 1.0, Person::Hair::kShort, 1, 0, F::kCalm, A::kAdult, 0.45, true},
      {0.56, 1.3, Person::Hair::kCurly, 1, 0, F::kJoy, A::kChild, 0.2, false},
      {0.96, 1.0, Person::Hair::kLong, 3, 3, F::kTender, A::kAdult, -0.3, false},
      {0.7, 1.2, Person::Hair::kLong, 2, 1, F::kSmile, A::kChild, -0.4, false},
      {0.94, 1.0, Person::Hair::kBald, 2, 4, F::kSerene, A::kElder, -0.5, true}};
  // The count is kept by hand: the table above and the robe colours below both need exactly this
  // many entries, and the mantles go to the first and last index.
  const int n = 6;
  std::vector<Person> people(n);
  std::vector<double> depth(n);
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / (n - 1) * 2 - 1;  // -1 .. 1 across the arc
    depth[i] = u * u;  // the ends of the arc stand nearest, either side of the viewer
    // Scale follows nearness. The six places have u = -1, -0.6, -0.2, 0.2, 0.6, 1, so depth is 1,
    // 0.36 or 0.04 and k is 1.06, 0.868 or 0.772: people at the ends are drawn largest and the
    // middle pair smallest.
    const double k = 0.76 + 0.3 * depth[i];
    const Member& m = members[i];
    Person& q = people[i];
    q.height = H0 * k * m.height;
    q.headScale = m.headScale;
    const double feet = baseY + s.h * 0.08 * depth[i];
    q.x = cx + u * span / 2;
    // The y of a person is the centre of the head, so the crown ends up one full height above the
    // feet. headRadius() takes no argument, so the size it works from must already be stored in
    // the person: keep height and headScale assigned above this line.
    q.y = feet - q.height + q.headRadius();
    q.hairStyle = m.hair;
    q.skin = kSkins[m.skin];
    q.hair = kHairs[m.hairColour];
    q.face = m.face;
    q.age = m.age;
    q.turn = m.turn;
    q.beard = m.beard;
    q.bulk = m.age == A::kChild ? 0.9 : 1.0;
    const Color robes[] = {
        s.pal.accent2.mix(s.pal.shadow, 0.45),   s.pal.skyMid.mix(s.pal.shadow, 0.1),
        s.pal.accent.mix(s.pal.highlight, 0.15), s.pal.accent.mix(s.pal.shadow, 0.5),
        s.pal.accent2.mix(s.pal.accent, 0.3),    s.pal.groundFar.mix(s.pal.accent2, 0.35)};
    // Robes go by place in the arc, not by table row contents, so reordering the members would
    // leave the colours where they are.
    q.robe = robes[i];
    if (i == 0) q.mantle = s.pal.accent.mix(s.pal.shadow, 0.3);
    if (i == 5) q.mantle = s.pal.skyMid.mix(s.pal.shadow, 0.4);
    q.rim = Color::hex(0xffc878).mix(s.pal.light, 0.3);
    q.rimAlpha = 0.55;
    // Hands are held back from draw() and painted in a second pass, otherwise a neighbour drawn
    // later would cover half of a clasped pair.
    q.handsLater = true;
  }
  // Neighbours' hands meet halfway between their shoulders, at the smaller one's reach.
  for (int i = 0; i + 1 < n; ++i) {
    // These are references into the vector, so the hand targets land in the stored people and each
    // inner person is visited twice, once per side. The outer hands of the first and last person
    // get no target here.
    Person& l = people[i];
    Person& r = people[i + 1];
    const Person::Point a = l.shoulder(1), b = r.shoulder(-1);
    const double ya = a.y + l.height * 0.27, yb = b.y + r.height * 0.27;
    // Since y grows downwards, max is the lower reach. The clasp leans 60 to 40 towards it:
    // reaches at 500 and 600 meet at 560, so the taller person bends down a little more than the
    // smaller one stretches up.
    const Person::Point meet{(a.x + b.x) / 2, 0.6 * std::max(ya, yb) + 0.4 * std::min(ya, yb)};
    l.rightHand = meet;
    r.leftHand = meet;
  }
  // The hearth in the middle of the circle lights them all from within.
  p.glow(cx, baseY, s.w * 0.55, Color::hex(0xffb347), 0.35);
  // An angel stands within the circle, at its far side, its hands held out over the family.
  {
    Person angel;
    angel.height = H0 * 0.95;
    angel.x = cx;
    // The feet end 0.03 of the scene height above baseY, which reads as further away than the
    // family. Drawing the angel before the people puts it behind them as well.
    angel.y = baseY - angel.height + angel.headRadius() - s.h * 0.03;
    angel.robe = s.pal.highlight.mix(s.pal.accent, 0.12);
    angel.mantle = s.pal.accent.mix(s.pal.highlight, 0.55);
    angel.skin = Color::hex(0xf6dcc8);
    angel.hair = s.pal.accent2.mix(Color::hex(0xb07a2a), 0.3);
    angel.rim = s.pal.light;
    angel.rimAlpha = 0.7;
    angel.hairStyle = Person::Hair::kLong;
    angel.face = Person::Face::kSerene;
    angel.flare = 1.2;
    angel.openHands = true;
    angel.wingSpan = angel.height * 0.7;
    angel.wingBase = s.pal.highlight;
    angel.wingTip = s.pal.accent.mix(s.pal.highlight, 0.4);
    // Targets are measured from shoulderY(), so height and y must be final by now. Both hands sit
    // 0.27 of the height out from the centre and 0.22 below the shoulders, a symmetrical gesture.
    angel.leftHand = Person::Point{cx - angel.height * 0.27, angel.shoulderY() + angel.height * 0.22};
    angel.rightHand =
        Person::Point{cx + angel.height * 0.27, angel.shoulderY() + angel.height * 0.22};
    p.glow(cx, angel.y + angel.height * 0.3, angel.height * 0.8, s.pal.light, 0.6);
    angel.draw(s);
  }
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // Sorting by depth paints the farthest first. The order comes out as 2, 3, 1, 4, 0, 5: equal
  // depths stay in left-to-right order because the sort is stable, so the overlaps do not depend
  // on the library's sort.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  for (int i : order) {
    // Each person's glow is painted just before their body, so it brightens those already drawn
    // behind and separates the figure from them.
    p.glow(people[i].x, people[i].y + people[i].height * 0.4, people[i].height * 0.55, s.pal.light,
           0.25);
    people[i].draw(s);
  }
  // Only now are all the bodies down, so every clasp lies on top of both robes.
  for (int i : order) people[i].drawHands(s);
  // The flames stand in front of the far ones.
  campfire(s, cx, baseY + s.h * 0.05, s.w * 0.05);
}

}  // namespace artgen::motifs

namespace artgen::motifs {

namespace {

const Color kWarm = Color::hex(0xffc860);

// A hand lantern hanging from its ring at (x, y).
void handLantern(Scene& s, double x, double y, double W) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const Color iron = s.pal.shadow.mix(s.pal.skyMid, 0.25);
  const double cy = y + W * 1.35;
  p.glow(x, cy, W * 3, Color::hex(0xfff0c0), 0.8);
  cairo_arc(cr, x, y + W * 0.15, W * 0.18, 0, 2 * kPi);
  p.stroke(iron, W * 0.07);
  cairo_move_to(cr, x - W * 0.16, y + W * 0.35);
  cairo_line_to(cr, x + W * 0.16, y + W * 0.35);
  cairo_line_to(cr, x + W * 0.55, y + W * 0.65);
  cairo_line_to(cr, x - W * 0.55, y + W * 0.65);
  cairo_close_path(cr);
  p.fill(iron);
  p.roundedRect(x - W * 0.42, y + W * 0.65, W * 0.84, W * 1.3, W * 0.12);
  p.fillRadial(x, cy, 0, W * 0.9,
               {{0, Color::hex(0xffffff)}, {0.35, Color::hex(0xfff0b0)}, {1, kWarm}});
  cairo_move_to(cr, x, cy - W * 0.35);
  cairo_curve_to(cr, x + W * 0.16, cy - W * 0.1, x + W * 0.16, cy + W * 0.15, x, cy + W * 0.2);
  cairo_curve_to(cr, x - W * 0.16, cy + W * 0.15, x - W * 0.16, cy - W * 0.1, x, cy - W * 0.35);
  p.fillLinear(0, cy - W * 0.35, 0, cy + W * 0.2,
               {{0, Color::hex(0xffffff)}, {1, Color::hex(0xff9a30)}});
  // Bars go over the lit glass. The outer two sit on its edges, and the middle one is half as
  // thick so that it does not hide the flame.
  for (double d : {-0.42, 0.0, 0.42}) {
    cairo_move_to(cr, x + W * d, y + W * 0.65);
    cairo_line_to(cr, x + W * d, y + W * 1.95);
    p.stroke(iron, d == 0 ? W * 0.035 : W * 0.07);
  }
  cairo_move_to(cr, x - W * 0.5, y + W * 1.95);
  cairo_line_to(cr, x + W * 0.5, y + W * 1.95);
  cairo_line_to(cr, x + W * 0.3, y + W * 2.15);
  cairo_line_to(cr, x - W * 0.3, y + W * 2.15);
  cairo_close_path(cr);
  p.fill(iron);
}

}  // namespace

// The wood is laid down first, then the floor that hides the trunk ends, the pool of light, the
// stones, the followers and last the light bearer with the lantern in hand.
void lanternWalk(Scene& s) {
  Painter& p = s.p;
  const double ground = s.Y(s.arg("lantern", "ground", 0.8));
  // A wood at night: trunks near and far, darker as they come closer.
  for (int layer = 0; layer < 3; ++layer) {
    // Seven, five and three trunks from far to near, each layer wider, darker and rooted lower
    // than the one behind it.
    const int n = 7 - layer * 2;
    for (int i = 0; i < n; ++i) {
      double fx = (i + s.rng.range(0.1, 0.9)) / n;
      // Near trunks are confined to the two edges, even ones left and odd ones right, to frame the
      // path. The position drawn above is thrown away for them, yet that draw still advances the
      // generator.
      if (layer == 2) fx = i % 2 == 0 ? s.rng.range(-0.04, 0.12) : s.rng.range(0.88, 1.04);
      // Far and middle trunks are pushed out of the central strip to leave room for the walkers:
      // 0.45 becomes 0.29 and 0.5 becomes 0.66.
      if (layer < 2 && std::abs(fx - 0.5) < 0.16) fx += fx < 0.5 ? -0.16 : 0.16;
      const double tw = s.w * (0.025 + 0.03 * layer) * s.rng.range(0.8, 1.2);
      const double base = ground - s.h * (0.12 - 0.08 * layer);
      const Color c = s.pal.skyMid.mix(s.pal.shadow, 0.35 + 0.3 * layer);
      cairo_move_to(s.cr, s.X(fx) - tw * 0.7, base);
      cairo_curve_to(s.cr, s.X(fx) - tw * 0.45, base - s.h * 0.2, s.X(fx) - tw * 0.5,
                     s.y + s.h * 0.2, s.X(fx) - tw * 0.4, s.y - 10);
      cairo_line_to(s.cr, s.X(fx) + tw * 0.4, s.y - 10);
      cairo_curve_to(s.cr, s.X(fx) + tw * 0.5, s.y + s.h * 0.2, s.X(fx) + tw * 0.45,
                     base - s.h * 0.2, s.X(fx) + tw * 0.7, base);
      cairo_close_path(s.cr);
      p.fill(c);
    }
  }
  // The forest floor, and stepping stones winding back the way they came.
  cairo_rectangle(s.cr, s.x, ground - s.h * 0.12, s.w, s.y + s.h - ground + s.h * 0.12);
  p.fillLinear(0, ground - s.h * 0.12, 0, s.y + s.h,
               {{0, s.pal.groundNear.withAlpha(0)}, {0.25, s.pal.groundNear}, {1, s.pal.shadow}});
  const double lx = s.X(0.5), ly = ground - s.h * 0.02;
  p.glow(lx, ly - s.h * 0.2, s.w * 0.75, kWarm, 0.55);
  cairo_save(s.cr);
  cairo_translate(s.cr, lx, ly);
  // Squashing the vertical axis turns a round glow into a pool lying on the ground. The restore
  // below must follow at once, or everything painted later would be flattened and shifted too.
  cairo_scale(s.cr, 1, 0.3);
  p.glow(0, 0, s.w * 0.5, kWarm, 0.7);
  cairo_restore(s.cr);
  for (int i = 0; i < 9; ++i) {
    const double t = i / 8.0;  // 0 nearest
    const double sx = s.X(0.5 + 0.12 * std::sin(t * 4.2 + 0.5));
    // The exponent 1.5 bunches the stones together with distance: the first half of t covers about
    // 65 per cent of the climb, the second half only 35. Together with the shrinking radius this
    // gives the path its perspective.
    const double sy = s.y + s.h - s.h * 0.04 - (s.h * 0.38) * (1 - std::pow(1 - t, 1.5));
    const double r = s.w * (0.06 - 0.045 * t);
    p.ellipse(sx, sy, r, r * 0.38);
    // Warmth is full level with the light and fades to nothing a quarter of the scene height away;
    // min keeps it from going negative. At a distance of 0.1 of the height, lit is 0.6 and the
    // warm share 0.27.
    const double lit = 1 - std::min(1.0, std::abs(sy - ly) / (s.h * 0.25));
    p.fillLinear(0, sy - r * 0.4, 0, sy + r * 0.4,
                 {{0, s.pal.groundFar.mix(kWarm, 0.45 * lit).lighter(0.1)},
                  {1, s.pal.groundNear.darker(0.2)}});
  }
  // Those following, further back, where the light still reaches.
  auto follower = [&](double fx, double feet, double hgt, int skin, Person::Hair hair) {
    Person q;
    q.height = hgt;
    q.x = s.X(fx);
    q.y = feet - hgt + hgt * 0.068;
    q.robe = s.pal.skyMid.mix(s.pal.shadow, 0.3);
    q.skin = kSkins[skin];
    q.hair = kHairs[skin % 2];
    q.rim = kWarm;
    q.rimAlpha = 0.75;
    q.hairStyle = hair;
    return q;
  };
  Person a = follower(0.36, ground - s.h * 0.11, s.h * 0.24, 0, Person::Hair::kLong);
  Person child = follower(0.44, ground - s.h * 0.1, s.h * 0.15, 2, Person::Hair::kShort);
  child.headScale = 1.25;
  child.age = Person::Age::kChild;
  child.face = Person::Face::kJoy;
  child.turn = -0.4;
  child.hairStyle = Person::Hair::kCurly;
  a.face = Person::Face::kTender;
  a.turn = 0.4;
  Person b = follower(0.64, ground - s.h * 0.12, s.h * 0.25, 1, Person::Hair::kShort);
  b.face = Person::Face::kCalm;
  b.turn = -0.5;
  b.mantle = s.pal.shadow.mix(s.pal.skyMid, 0.5);
  // The joined hand lies midway between the facing shoulders but hangs at the child's reach, so
  // the adult is the one who stretches. Both get the same point.
  const Person::Point held{(a.shoulder(1).x + child.shoulder(-1).x) / 2,
                           child.shoulderY() + child.height * 0.22};
  a.rightHand = held;
  child.leftHand = held;
  // The child comes last, in front of the adult whose hand it holds.
  for (Person* q : {&a, &b, &child}) q->draw(s);
  // The one who carries the light, nearer, lantern held out for the others.
  Person c = follower(0.52, ground, s.h * s.arg("lantern", "size", 0.4), 3, Person::Hair::kLong);
  c.robe = s.pal.accent.mix(s.pal.shadow, 0.45);
  c.rim = kWarm.lighter(0.2);
  c.mantle = s.pal.accent2.mix(s.pal.shadow, 0.55);
  c.face = Person::Face::kSmile;
  c.turn = -0.35;
  c.tilt = -0.06;
  // The lantern held out before her; the other hand open, showing the way on.
  const Person::Point hand{c.x - c.height * 0.24, c.shoulderY() + c.height * 0.17};
  c.leftHand = hand;
  c.rightHand = Person::Point{c.x + c.height * 0.2, c.shoulderY() + c.height * 0.26};
  c.openHands = true;
  // The lantern, its glow and the moths all take their place from the hand the figure reports, so
  // moving the target above moves them together. It has to be asked after leftHand is set.
  const Person::Point at = c.handAt(-1);
  p.glow(at.x, at.y + c.height * 0.15, s.w * 0.55, kWarm, 0.6);
  c.draw(s);
  // Drawn after the figure so that the ring and glass lie over the fingers.
  handLantern(s, at.x, at.y - c.height * 0.01, c.height * 0.095);
  // Moths that came to the light.
  for (int i = 0; i < 7; ++i) {
    const double a2 = s.rng.range(0, 2 * kPi), d = s.rng.range(0.06, 0.16) * s.w;
    p.sparkle(at.x + std::cos(a2) * d, at.y + c.height * 0.1 + std::sin(a2) * d, 4,
              Color::hex(0xfff0c0), 0.8);
  }
}

// Layers run from the mountain and rock to the angel, the person, the angel's hands, and then
// grass and wind over everything.
void strength(Scene& s) {
  Painter& p = s.p;
  cairo_t* cr = s.cr;
  const double x = s.X(0.5), feet = s.Y(s.arg("strength", "feet", 0.86));
  const double H = s.h * s.arg("strength", "size", 0.4);
  // The mountain: the endurance behind them.
  const double px = s.X(0.66), py = s.Y(0.17);
  // The outline is kept as a lambda because cairo's fill, stroke and clip each use up the current
  // path, so it has to be rebuilt for each. It overshoots the sides and bottom by 10, which keeps
  // those edges of the stroked line out of the picture.
  auto massif = [&] {
    cairo_move_to(cr, s.x - 10, s.Y(0.62));
    cairo_line_to(cr, s.X(0.12), s.Y(0.5));
    cairo_line_to(cr, s.X(0.3), s.Y(0.4));
    cairo_line_to(cr, s.X(0.44), s.Y(0.3));
    cairo_line_to(cr, px - s.w * 0.06, py + s.h * 0.05);
    cairo_line_to(cr, px, py);
    cairo_line_to(cr, px + s.w * 0.08, py + s.h * 0.08);
    cairo_line_to(cr, s.X(0.9), s.Y(0.36));
    cairo_line_to(cr, s.x + s.w + 10, s.Y(0.42));
    cairo_line_to(cr, s.x + s.w + 10, s.y + s.h + 10);
    cairo_line_to(cr, s.x - 10, s.y + s.h + 10);
    cairo_close_path(cr);
  };
  massif();
  p.fillLinear(0, py, 0, s.Y(0.8),
               {{0, s.pal.groundFar.mix(s.pal.skyLow, 0.35)}, {1, s.pal.groundNear.darker(0.3)}});
  massif();
  p.stroke(s.pal.light.withAlpha(0.4), 2);
  cairo_save(cr);
  massif();
  // The light and the snow are drawn loosely past the ridge and trimmed by this clip. Without the
  // restore afterwards, the angel would be cut off along the mountain's outline as well.
  cairo_clip(cr);
  // The moonlit face, bounded by a ridge running down from the summit.
  cairo_move_to(cr, px, py);
  cairo_line_to(cr, px + s.w * 0.5, s.Y(0.5));
  cairo_line_to(cr, px + s.w * 0.5, s.Y(0.9));
  cairo_line_to(cr, px - s.w * 0.2, s.Y(0.9));
  cairo_curve_to(cr, px - s.w * 0.1, s.Y(0.6), px - s.w * 0.02, s.Y(0.35), px, py);
  cairo_close_path(cr);
  p.fill(s.pal.light.withAlpha(0.1));
  cairo_move_to(cr, px, py - 2);
  cairo_line_to(cr, px + s.w * 0.08, py + s.h * 0.085);
  cairo_line_to(cr, px + s.w * 0.03, py + s.h * 0.07);
  cairo_line_to(cr, px - s.w * 0.015, py + s.h * 0.09);
  cairo_line_to(cr, px - s.w * 0.065, py + s.h * 0.06);
  cairo_close_path(cr);
  p.fill(s.pal.highlight.withAlpha(0.75));
  cairo_restore(cr);
  // The rock they stand on.
  cairo_move_to(cr, s.x - 10, s.y + s.h + 10);
  cairo_line_to(cr, s.x - 10, feet + s.h * 0.04);
  // Both curves join at (x, feet), so the rock passes exactly under the person however the feet
  // argument is set.
  cairo_curve_to(cr, s.X(0.2), feet - s.h * 0.01, s.X(0.35), feet - s.h * 0.005, x, feet);
  cairo_curve_to(cr, s.X(0.7), feet + s.h * 0.005, s.X(0.85), feet + s.h * 0.02, s.x + s.w + 10,
                 feet + s.h * 0.06);
  cairo_line_to(cr, s.x + s.w + 10, s.y + s.h + 10);
  cairo_close_path(cr);
  p.fillLinear(0, feet, 0, s.y + s.h, {{0, s.pal.groundMid}, {1, s.pal.shadow}});
  // The angel behind, wings wide, hands firm on the shoulders in front of it.
  Person angel;
  angel.height = H * 1.12;
  angel.x = x;
  // The head is placed directly instead of being derived from the feet. With the defaults it is at
  // 0.26 while the person's is at about 0.487 of the height, so the angel rises well clear of the
  // one in front.
  angel.y = s.Y(s.arg("strength", "angel", 0.26));
  angel.robe = s.pal.highlight.mix(s.pal.light, 0.3);
  angel.skin = Color::hex(0xf6dcc8);
  angel.hair = s.pal.accent2.mix(Color::hex(0xb07a2a), 0.3);
  angel.rim = s.pal.light;
  angel.rimAlpha = 0.7;
  angel.hairStyle = Person::Hair::kLong;
  angel.flare = 1.3;
  Person one;
  one.height = H;
  one.x = x;
  one.y = feet - H + H * 0.068;
  one.robe = s.pal.accent2.mix(s.pal.shadow, 0.55);
  one.skin = kSkins[1];
  one.hair = kHairs[0];
  one.rim = s.pal.light;
  one.rimAlpha = 0.7;
  one.flare = 1.1;
  one.face = Person::Face::kCalm;
  one.turn = 0.1;
  one.beard = false;
  one.hairStyle = Person::Hair::kShort;
  one.mantle = s.pal.accent.mix(s.pal.shadow, 0.5);
  angel.face = Person::Face::kSerene;
  angel.mantle = s.pal.accent.mix(s.pal.highlight, 0.5);
  // These targets come from the other figure's shoulders, so the person's height, x and y must be
  // set first. A margin of 0.01 H moves each hand slightly outwards.
  angel.leftHand = Person::Point{one.shoulder(-1).x - H * 0.01, one.shoulderY() - H * 0.005};
  angel.rightHand = Person::Point{one.shoulder(1).x + H * 0.01, one.shoulderY() - H * 0.005};
  angel.handsLater = true;
  angel.wingSpan = H * 0.8;
  angel.wingBase = s.pal.highlight;
  angel.wingTip = s.pal.accent.mix(s.pal.highlight, 0.3);
  angel.haloRadius = angel.headRadius() * 1.6;
  angel.haloColor = s.pal.light;
  // The angel stands behind the one it steadies, taller, in its own light.
  p.glow(x, angel.y + H * 0.3, H * 1.1, s.pal.light, 0.6);
  angel.draw(s);
  // The one in front: upright, feet planted, a hand on the steady heart.
  one.rightHand = Person::Point{x + H * 0.02, one.shoulderY() + H * 0.1};
  one.draw(s);
  p.glow(one.handAt(1).x - H * 0.02, one.handAt(1).y, H * 0.12, s.pal.light, 0.6);
  // The angel's hands wait until the person is painted, so they rest on the shoulders instead of
  // vanishing behind them.
  angel.drawHands(s);
  // Grass bent by the wind and rising again.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 90; ++i) {
    const double gx = s.X(s.rng.unit());
    // Leaves the space around the feet bare. A skipped blade has used one random number, a drawn
    // one four.
    if (std::abs(gx - x) < H * 0.16) continue;
    const double gy = feet + s.h * s.rng.range(0.0, 0.12) + s.h * 0.03 * std::abs(gx - x) / s.w;
    const double len = s.h * s.rng.range(0.03, 0.06);
    const double bend = s.rng.range(0.3, 1.0);
    cairo_move_to(cr, gx, gy);
    // The tip always ends to the right of the root, by 0.21 to 0.7 of the length, the same way the
    // wind streaks run.
    cairo_curve_to(cr, gx, gy - len * 0.5, gx + len * 0.3 * bend, gy - len * 0.9,
                   gx + len * 0.7 * bend, gy - len);
    p.stroke(s.pal.accent2.mix(s.pal.groundMid, 0.5).withAlpha(0.9), 2);
  }
  // The wind itself.
  for (int i = 0; i < 14; ++i) {
    const double wy = s.Y(s.rng.range(0.3, 0.85)), wx = s.X(s.rng.range(-0.1, 0.8));
    const double len = s.w * s.rng.range(0.15, 0.3);
    cairo_move_to(cr, wx, wy);
    cairo_curve_to(cr, wx + len * 0.4, wy - 6, wx + len * 0.7, wy + 4, wx + len, wy - 3);
    p.stroke(s.pal.highlight.withAlpha(0.12), 1.5);
  }
}

// Two figures interlock here, so painting goes in three steps: the comforter without arms, the
// other person, then the comforter's arms over both.
void companions(Scene& s) {
  Painter& p = s.p;
  const double feet = s.Y(s.arg("companions", "y", 0.86));
  const double H = s.h * s.arg("companions", "size", 0.5);
  const double x = s.X(0.5);
  // The hill they stand on, and the warmth that gathers round them.
  cairo_move_to(s.cr, s.x - 10, s.y + s.h + 10);
  cairo_line_to(s.cr, s.x - 10, feet + s.h * 0.05);
  // The control points lift the hill to almost exactly feet at mid-picture (about 0.001 of the
  // scene height above it), under the pair, while it falls away at the sides.
  cairo_curve_to(s.cr, s.X(0.3), feet - s.h * 0.02, s.X(0.7), feet - s.h * 0.02, s.x + s.w + 10,
                 feet + s.h * 0.06);
  cairo_line_to(s.cr, s.x + s.w + 10, s.y + s.h + 10);
  cairo_close_path(s.cr);
  p.fillLinear(0, feet - s.h * 0.02, 0, s.y + s.h, {{0, s.pal.groundMid}, {1, s.pal.shadow}});
  p.glow(x, feet - H * 0.55, H * 1.1, s.pal.accent, 0.55);
  p.glow(x, feet - H * 0.6, H * 0.6, s.pal.light, 0.45);
  // One holds the other: an arm round the shoulders, the other resting a tired head against
  // the comforter's shoulder, hands folded.
  Person a, b;
  a.height = H;
  a.x = x - H * 0.1;
  a.y = feet - H + a.headRadius();
  a.robe = s.pal.skyMid.mix(s.pal.accent2, 0.2);
  a.mantle = s.pal.accent2.mix(s.pal.shadow, 0.5);
  a.skin = kSkins[1];
  a.hair = kHairs[0];
  a.rim = s.pal.light;
  a.rimAlpha = 0.7;
  a.hairStyle = Person::Hair::kBun;
  a.face = Person::Face::kTender;
  a.turn = 0.5;
  a.tilt = 0.12;
  b.height = H * 0.84;
  b.x = x + H * 0.14;
  b.y = feet - b.height + b.headRadius();
  b.robe = s.pal.accent.mix(s.pal.shadow, 0.25);
  b.skin = kSkins[3];
  b.hair = kHairs[3];
  b.rim = s.pal.light;
  b.rimAlpha = 0.7;
  b.hairStyle = Person::Hair::kLong;
  b.face = Person::Face::kSerene;
  b.turn = -0.4;
  b.tilt = -0.2;
  // Both hands are placed around this one point, 0.05 of the height apart with the right slightly
  // lower, so they read as folded.
  const Person::Point folded{b.x - b.height * 0.01, b.shoulderY() + b.height * 0.27};
  b.leftHand = Person::Point{folded.x - b.height * 0.025, folded.y};
  b.rightHand = Person::Point{folded.x + b.height * 0.025, folded.y + b.height * 0.01};
  // The far shoulder is the target, so the arm spans the whole back. It needs b's position and
  // height, which is why b is set up first.
  a.rightHand = Person::Point{b.shoulder(1).x - H * 0.01, b.shoulderY() + H * 0.015};
  a.leftHand = Person::Point{a.x - H * 0.12, a.shoulderY() + H * 0.3};
  a.armsLater = true;
  a.draw(s);
  b.draw(s);
  // Must stay after b is drawn, or the embracing arm would disappear behind the body it holds.
  a.drawArms(s);
}

}  // namespace artgen::motifs
