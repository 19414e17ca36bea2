/*
 * Paints the application icon with cairo, either into a new image surface or into an SVG file.
 * Both routes lead to the same draw, which works in a fixed 256-unit square and takes its gold
 * from CardFrame. It layers from back to front: sky, clipped glow, rings, petals, heart star, rim.
 * A size under 48 switches to fewer and thicker shapes.
 */
#include "AppIcon.h"

#include <cairo-svg.h>

#include <cmath>

#include "CardFrame.h"
#include "Painter.h"
#include "Palette.h"

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void AppIcon::draw(cairo_t* cr, double size) {
  const Palette pal = Palette::forTemplate("Purple");
  // At 16 pixels a design unit is 1/16 pixel, so the outer ring's 14 units come to 0.875 pixel,
  // where the normal 6 would be 0.375.
  const bool small = size < 48;
  cairo_save(cr);
  // Designed on 256 units.
  cairo_scale(cr, size / 256.0, size / 256.0);
  Painter p(cr);
  const double c = 128, margin = small ? 6 : 12, corner = small ? 40 : 46;
  p.roundedRect(margin, margin, 256 - 2 * margin, 256 - 2 * margin, corner);
  p.fillRadial(c, c, 10, 150, {{0, pal.skyMid}, {0.6, pal.skyTop}, {1, pal.shadow}});
  cairo_save(cr);
  // The outline is built again because the clip consumes it. The clip holds glow, rays and stars
  // inside the rounded corners and ends with the restore before the rings.
  p.roundedRect(margin, margin, 256 - 2 * margin, 256 - 2 * margin, corner);
  cairo_clip(cr);
  const double R = small ? 92 : 84;
  p.glow(c, c, R * 1.5, pal.light, 0.4);
  if (!small) {
    p.rays(c, c, 32, R * 0.3, R * 1.2, 0.03, CardFrame::goldLight(), 0.35, 0);
    // The card back's stars, mirrored so the icon reads the same either way up.
    const double stars[][3] = {{52, 58, 2.2}, {84, 34, 1.4}, {196, 50, 1.8}, {218, 86, 1.2},
                               {40, 112, 1.3}, {170, 30, 1.1}};
    // k = 1 turns the point half way round the centre: (52, 58) also gives (204, 198).
    for (const auto& s : stars)
      for (int k = 0; k < 2; ++k) {
        cairo_arc(cr, k ? 256 - s[0] : s[0], k ? 256 - s[1] : s[1], s[2], 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.96, 0.93, 1, 0.8);
        cairo_fill(cr);
      }
  }
  cairo_restore(cr);
  // The rings of the mandala.
  const double rings[] = {R, R * 0.62, R * 0.3};
  for (double r : rings) {
    // Exact comparison works because both sides are the same product; small icons drop only the
    // ring at 0.3 R.
    if (small && r != R && r != R * 0.62) continue;
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    CardFrame::gildPath(cr, r == R ? (small ? 14 : 6) : (small ? 9 : 3));
    cairo_new_path(cr);
  }
  // Petals between the rings.
  const int petals = small ? 8 : 16;
  for (int i = 0; i < petals; ++i) {
    const double a = 2 * kPi * i / petals;
    p.leaf(c + std::cos(a) * R * 0.3, c + std::sin(a) * R * 0.3, a, R * 0.34, R * (small ? 0.2 : 0.13));
    p.linear(c, c - R, c, c + R,
             {{0, pal.accent.withAlpha(0.85)}, {1, pal.accent.darker(0.3).withAlpha(0.85)}});
    cairo_fill_preserve(cr);
    CardFrame::gildPath(cr, small ? 3 : 1.6);
    cairo_new_path(cr);
  }
  if (!small) {
    for (int i = 0; i < 24; ++i) {
      // The half step puts dots at 7.5, 22.5, 37.5 degrees and so on, clear of the stars at
      // multiples of 45.
      const double a = 2 * kPi * (i + 0.5) / 24;
      cairo_arc(cr, c + std::cos(a) * R * 0.8, c + std::sin(a) * R * 0.8, R * 0.03, 0, 2 * kPi);
      CardFrame::gold().use(cr);
      cairo_fill(cr);
    }
    for (int i = 0; i < 8; ++i) {
      const double a = 2 * kPi * i / 8;
      p.star(c + std::cos(a) * R * 0.8, c + std::sin(a) * R * 0.8, R * 0.1, R * 0.04, 4, a);
      CardFrame::goldLight().use(cr);
      cairo_fill(cr);
    }
  }
  // The star at the heart.
  p.star(c, c, R * (small ? 0.4 : 0.3), R * (small ? 0.15 : 0.11), 8, 0);
  p.fillRadial(c, c, 0, R * 0.3,
               {{0, Color::hex(0xffffff)}, {0.5, CardFrame::goldLight()}, {1, CardFrame::gold()}});
  // The rim of the square, gilded like the card's frame.
  p.roundedRect(margin, margin, 256 - 2 * margin, 256 - 2 * margin, corner);
  CardFrame::gildPath(cr, small ? 10 : 6);
  cairo_new_path(cr);
  cairo_restore(cr);
}

cairo_surface_t* AppIcon::picture(int size) {
  // A new image surface starts transparent, so the corners outside the rounded square stay that
  // way.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  draw(cr, size);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

bool AppIcon::writeSvg(const std::string& path, std::string* error) {
  cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), 256, 256);
  cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(s);
  draw(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  // Finishing writes out the rest of the file, so the status is read after it to catch write
  // errors, and before the surface is released.
  cairo_status_t status = cairo_surface_status(s);
  cairo_surface_destroy(s);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace artgen
