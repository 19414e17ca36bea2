/*
 * Wraps one cairo context in helpers that follow cairo's split between building a path and
 * painting it. Shape methods append closed outlines, gradient methods install a source, and fills
 * and strokes paint the path with that source and clear it. Methods that paint light, such as
 * glow(), fill a path of their own, so an outline still pending would be painted along with it.
 * They also replace the source, so a caller has to set its colour again afterwards.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The unit circle is traced under a scaled matrix, and cairo stores the points already
// transformed. Restoring the matrix keeps the ellipse in the path, while a later stroke gets an
// even line width instead of one stretched by rx and ry. Neither radius may be zero, since cairo
// rejects a matrix it can't invert.
void Painter::ellipse(double cx, double cy, double rx, double ry) {
  cairo_save(_cr);
  cairo_translate(_cr, cx, cy);
  cairo_scale(_cr, rx, ry);
  cairo_new_sub_path(_cr);
  cairo_arc(_cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(_cr);
  cairo_restore(_cr);
}

void Painter::roundedRect(double x, double y, double w, double h, double r) {
  // Limits the corner to half the shorter side so the arcs can't overlap: a 100 by 40 box asked
  // for r = 30 gets 20, and its short ends become half circles.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(_cr);
  // cairo_arc() draws a line from the current point to the start of the arc, so the four corners,
  // taken clockwise from the top right, bring the straight edges with them.
  cairo_arc(_cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(_cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(_cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(_cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(_cr);
}

void Painter::star(double cx, double cy, double rOuter, double rInner, int points,
                   double rotation) {
  cairo_new_sub_path(_cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so the step is half the angle between tips: 36 degrees for five
    // points. Taking off a quarter turn puts the first tip straight up when rotation is 0.
    double a = rotation - kPi / 2 + i * kPi / points;
    double r = (i % 2 == 0) ? rOuter : rInner;
    if (i == 0)
      cairo_move_to(_cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(_cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(_cr);
}

void Painter::heart(double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(_cr);
  // Runs from the bottom tip up the left side to the notch, then down the right side with the same
  // offsets mirrored. Change both halves together or the heart turns lopsided.
  cairo_move_to(_cr, cx, cy + s * 0.95);
  cairo_curve_to(_cr, cx - s * 0.55, cy + s * 0.55, cx - s * 1.05, cy + s * 0.15, cx - s,
                 cy - s * 0.3);
  cairo_curve_to(_cr, cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.0, cx, cy - s * 0.45);
  cairo_curve_to(_cr, cx + s * 0.15, cy - s * 1.0, cx + s * 0.95, cy - s * 0.95, cx + s,
                 cy - s * 0.3);
  cairo_curve_to(_cr, cx + s * 1.05, cy + s * 0.15, cx + s * 0.55, cy + s * 0.55, cx,
                 cy + s * 0.95);
  cairo_close_path(_cr);
}

void Painter::leaf(double x, double y, double angle, double length, double width, double bend) {
  const double dx = std::cos(angle), dy = std::sin(angle);
  // (nx, ny) is the direction of growth turned a quarter, and the bend moves the tip along it.
  // With angle 0, length 100, width 20 and bend 0.5, the tip lands 100 right and 10 down, and the
  // control points near it sit 20 and 0 down, still centred on the bent axis.
  const double nx = -dy, ny = dx;
  const double hw = width / 2;
  const double b = bend * width;
  const double tx = x + dx * length + nx * b, ty = y + dy * length + ny * b;
  cairo_new_sub_path(_cr);
  cairo_move_to(_cr, x, y);
  cairo_curve_to(_cr, x + dx * length * 0.25 + nx * hw * 1.3,
                 y + dy * length * 0.25 + ny * hw * 1.3, x + dx * length * 0.75 + nx * (hw + b),
                 y + dy * length * 0.75 + ny * (hw + b), tx, ty);
  cairo_curve_to(_cr, x + dx * length * 0.75 - nx * (hw - b),
                 y + dy * length * 0.75 - ny * (hw - b), x + dx * length * 0.25 - nx * hw * 1.3,
                 y + dy * length * 0.25 - ny * hw * 1.3, x, y);
  cairo_close_path(_cr);
}

void Painter::ridge(double x0, double x1, double baseY, double amp, double bottom, double phase,
                    double freq) {
  cairo_new_sub_path(_cr);
  const int steps = 96;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    double x = x0 + (x1 - x0) * t;
    double u = t * 2 * kPi * freq;
    // The weights add up to 1, so the line stays within amp of baseY. The uneven factors 2.3 and
    // 5.1 keep the three waves from lining up in each period.
    double y =
        baseY - amp * (0.55 * std::sin(u * 1.0 + phase) + 0.3 * std::sin(u * 2.3 + phase * 1.7) +
                       0.15 * std::sin(u * 5.1 + phase * 0.6));
    if (i == 0)
      cairo_move_to(_cr, x, y);
    else
      cairo_line_to(_cr, x, y);
  }
  cairo_line_to(_cr, x1, bottom);
  cairo_line_to(_cr, x0, bottom);
  cairo_close_path(_cr);
}

void Painter::linear(double x0, double y0, double x1, double y1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [o, c] : stops) c.stop(p, o);
  cairo_set_source(_cr, p);
  // The context holds its own reference to the source, so ours can go at once.
  cairo_pattern_destroy(p);
}

void Painter::radial(double cx, double cy, double r0, double r1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  for (const auto& [o, c] : stops) c.stop(p, o);
  cairo_set_source(_cr, p);
  cairo_pattern_destroy(p);
}

void Painter::fillLinear(double x0, double y0, double x1, double y1, Stops stops) {
  linear(x0, y0, x1, y1, stops);
  cairo_fill(_cr);
}

void Painter::fillRadial(double cx, double cy, double r0, double r1, Stops stops) {
  radial(cx, cy, r0, r1, stops);
  cairo_fill(_cr);
}

void Painter::stroke(const Color& c, double width) {
  c.use(_cr);
  cairo_set_line_width(_cr, width);
  cairo_stroke(_cr);
}

void Painter::glow(double cx, double cy, double r, const Color& c, double strength) {
  if (r <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  // Roughly exp(-3 d^2): bright core, long soft tail.
  const double offs[] = {0, 0.12, 0.28, 0.45, 0.65, 0.82, 1};
  // The last value is 0, so the disc has no visible edge. A strength above 1 widens the core
  // instead of overflowing: at 2 the first three stops all clamp to 1 and the fourth becomes 0.56.
  const double vals[] = {1, 0.82, 0.52, 0.28, 0.11, 0.03, 0};
  for (int i = 0; i < 7; ++i) c.stop(p, offs[i], std::min(1.0, vals[i] * strength));
  cairo_set_source(_cr, p);
  cairo_arc(_cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(_cr);
  cairo_pattern_destroy(p);
}

void Painter::rays(double cx, double cy, int count, double r0, double r1, double spread,
                   const Color& c, double alpha, double rotation, double arcFrom, double arcTo) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  c.stop(p, 0, alpha);
  c.stop(p, 0.5, alpha * 0.35);
  c.stop(p, 1, 0);
  cairo_set_source(_cr, p);
  // A full circle starts its rays at the first angle, since the end of the arc is the same place.
  // A partial arc centres each ray in its share: four rays over 180 degrees point at 22.5, 67.5,
  // 112.5 and 157.5. The small tolerance absorbs rounding in the limits.
  const bool full = arcTo - arcFrom >= 2 * kPi - 1e-6;
  for (int i = 0; i < count; ++i) {
    double a = arcFrom + rotation + (arcTo - arcFrom) * (full ? i : i + 0.5) / count;
    cairo_move_to(_cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(_cr, cx + r1 * std::cos(a - spread / 2), cy + r1 * std::sin(a - spread / 2));
    cairo_line_to(_cr, cx + r1 * std::cos(a + spread / 2), cy + r1 * std::sin(a + spread / 2));
    cairo_close_path(_cr);
  }
  // One fill for the whole fan, so overlapping rays don't add up to a brighter patch.
  cairo_fill(_cr);
  cairo_pattern_destroy(p);
}

void Painter::sparkle(double cx, double cy, double r, const Color& c, double alpha) {
  glow(cx, cy, r * 1.6, c, 0.45 * alpha);
  // Has to follow glow(), which leaves its own gradient as the source.
  c.use(_cr, alpha);
  const double t = r * 0.16;
  cairo_move_to(_cr, cx, cy - r);
  cairo_curve_to(_cr, cx + t * 0.3, cy - t, cx + t, cy - t * 0.3, cx + r, cy);
  cairo_curve_to(_cr, cx + t, cy + t * 0.3, cx + t * 0.3, cy + t, cx, cy + r);
  cairo_curve_to(_cr, cx - t * 0.3, cy + t, cx - t, cy + t * 0.3, cx - r, cy);
  cairo_curve_to(_cr, cx - t, cy - t * 0.3, cx - t * 0.3, cy - t, cx, cy - r);
  cairo_close_path(_cr);
  cairo_fill(_cr);
}

void Painter::starfield(double x, double y, double w, double h, int count, Rng& rng, const Color& c,
                        double maxR, double alpha) {
  for (int i = 0; i < count; ++i) {
    // Each star takes four numbers from rng in a fixed order, whichever way it is drawn.
    // Reordering these calls changes the picture for a given seed.
    double sx = x + rng.unit() * w;
    double sy = y + rng.unit() * h;
    double k = rng.unit();
    // Squaring k favours small stars: k = 0.5 adds only a quarter of maxR. The few with k above
    // 0.93 are also the largest and become sparkles.
    double r = 0.5 + k * k * maxR;
    double a = alpha * (0.35 + 0.65 * rng.unit());
    if (k > 0.93) {
      sparkle(sx, sy, r * 3.2, c, a);
    } else {
      c.use(_cr, a);
      cairo_arc(_cr, sx, sy, r, 0, 2 * kPi);
      cairo_fill(_cr);
    }
  }
}

void Painter::cloud(double cx, double cy, double w, double h, Rng& rng, const Color& top,
                    const Color& bottom) {
  cairo_new_path(_cr);
  const int puffs = 7;
  for (int i = 0; i < puffs; ++i) {
    double t = (i + 0.5) / puffs;
    double px = cx - w / 2 + t * w;
    double bump = std::sin(t * kPi);
    double r = h * (0.28 + 0.42 * bump) * (0.85 + 0.3 * rng.unit());
    // Puffs are larger towards the middle, but each centre is raised by nearly its own radius, so
    // their undersides share an almost flat base. The ellipse below fills the gaps along it.
    double py = cy + h * 0.5 - r * 0.95;
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, px, py, r, 0, 2 * kPi);
  }
  ellipse(cx, cy + h * 0.32, w * 0.5, h * 0.2);
  // Puffs overlap, and an even-odd rule would punch holes where they do. The setting stays on the
  // context afterwards.
  cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_WINDING);
  linear(cx, cy - h * 0.6, cx, cy + h * 0.55, {{0, top}, {1, bottom}});
  cairo_fill(_cr);
}

void Painter::vignette(double x, double y, double w, double h, double strength) {
  const double cx = x + w / 2, cy = y + h / 2;
  const double r = std::hypot(w, h) / 2;
  cairo_save(_cr);
  cairo_rectangle(_cr, x, y, w, h);
  cairo_translate(_cr, cx, cy);
  // The rectangle was added before this scaling and keeps its size; only the gradient is squeezed
  // to the box's proportions. Its outer edge lies at 1.25 times the half width and half height, so
  // the middle of each side gets about half of strength and the corners, beyond the last stop, get
  // all of it.
  cairo_scale(_cr, w / (2 * r) * 1.25, h / (2 * r) * 1.25);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * 0.45, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, strength * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_set_source(_cr, p);
  cairo_fill(_cr);
  cairo_pattern_destroy(p);
  cairo_restore(_cr);
}

}  // namespace artgen
