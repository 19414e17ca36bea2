/*
 * Paints a symbol with cairo straight into the pixels of a new square bitmap. The style picks a
 * colour and a shape, a triangle or a disc, and the mark goes on top of it. Coordinates are
 * fractions of the icon's side, so one set of numbers serves every size.
 */
#include "platform/native/DialogIcon.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xE0A100 gives 224/255, 161/255 and 0.
void setRgb(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}
}  // namespace

uint32_t DialogIcon::color(const std::string& style) {
  if (style == "warning") return 0xE0A100;
  if (style == "error") return 0xC62828;
  if (style == "ask") return 0x2F6FDE;
  return 0x1E88C8;
}

std::shared_ptr<BitmapData> DialogIcon::draw(const std::string& style, int pixels) {
  pixels = std::max(pixels, 8);
  auto bd = BitmapData::create(pixels, pixels, true, 0x00000000);
  // The surface borrows the bitmap's memory, so it must be destroyed while bd is still alive.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bd->data()),
                                          CAIRO_FORMAT_ARGB32, pixels, pixels, bd->stride());
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, pixels, pixels);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const uint32_t c = color(style);

  if (style == "warning") {
    // A triangle with rounded corners: a thick round-joined stroke around a smaller one.
    cairo_move_to(cr, 0.5, 0.12);
    cairo_line_to(cr, 0.91, 0.84);
    cairo_line_to(cr, 0.09, 0.84);
    cairo_close_path(cr);
    setRgb(cr, c);
    cairo_set_line_width(cr, 0.12);
    // Preserve keeps the path for the fill; a plain stroke would drop it and leave a hollow
    // outline.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    setRgb(cr, 0x2B2200);
    cairo_set_line_width(cr, 0.085);
    cairo_move_to(cr, 0.5, 0.38);
    cairo_line_to(cr, 0.5, 0.6);
    cairo_stroke(cr);
    cairo_arc(cr, 0.5, 0.73, 0.05, 0, 2 * M_PI);
    cairo_fill(cr);
  } else {
    cairo_arc(cr, 0.5, 0.5, 0.46, 0, 2 * M_PI);
    setRgb(cr, c);
    cairo_fill(cr);
    setRgb(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 0.09);
    if (style == "error") {
      cairo_move_to(cr, 0.34, 0.34);
      cairo_line_to(cr, 0.66, 0.66);
      cairo_move_to(cr, 0.66, 0.34);
      cairo_line_to(cr, 0.34, 0.66);
      cairo_stroke(cr);
    } else if (style == "ask") {
      // The arc runs clockwise from 189 to 405 degrees, ending at the lower right, where the curve
      // takes over down to the stem.
      cairo_arc(cr, 0.5, 0.39, 0.135, M_PI * 1.05, M_PI * 2.25);
      cairo_curve_to(cr, 0.58, 0.5, 0.5, 0.52, 0.5, 0.6);
      cairo_stroke(cr);
      cairo_arc(cr, 0.5, 0.74, 0.055, 0, 2 * M_PI);
      cairo_fill(cr);
    } else {
      cairo_arc(cr, 0.5, 0.28, 0.055, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_move_to(cr, 0.5, 0.44);
      cairo_line_to(cr, 0.5, 0.73);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  // The flush completes the drawing in the bitmap's memory before the surface goes.
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  bd->touch();
  return bd;
}

}  // namespace platform
