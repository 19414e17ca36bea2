#include "ContactSheet.h"

namespace artgen {

cairo_surface_t* ContactSheet::thumbnail(cairo_surface_t* face) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbW, kThumbH);
  cairo_t* cr = cairo_create(out);
  cairo_scale(cr, static_cast<double>(kThumbW) / cairo_image_surface_get_width(face),
              static_cast<double>(kThumbH) / cairo_image_surface_get_height(face));
  cairo_set_source_surface(cr, face, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

cairo_surface_t* ContactSheet::compose(const std::vector<cairo_surface_t*>& faces, int columns) {
  const int n = static_cast<int>(faces.size());
  const int rows = (n + columns - 1) / columns;
  const int w = kGap + columns * (kThumbW + kGap);
  const int h = kGap + rows * (kThumbH + kGap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  for (int i = 0; i < n; ++i) {
    cairo_surface_t* t = thumbnail(faces[i]);
    cairo_set_source_surface(cr, t, kGap + (i % columns) * (kThumbW + kGap),
                             kGap + (i / columns) * (kThumbH + kGap));
    cairo_paint(cr);
    cairo_surface_destroy(t);
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace artgen
