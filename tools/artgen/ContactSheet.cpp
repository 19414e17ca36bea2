/*
 * Lays card faces out in a grid on a new surface, row by row, first shrinking each to a thumbnail
 * unless full size is asked for. The faces passed in stay the caller's.
 */
#include "ContactSheet.h"

#include <algorithm>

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

cairo_surface_t* ContactSheet::compose(const std::vector<cairo_surface_t*>& faces, int columns,
                                       bool fullSize) {
  const int n = static_cast<int>(faces.size());
  // Returns early because the code below reads faces[0] and clamps to a range of 1 to n.
  if (n == 0) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, kGap, kGap);
  columns = std::clamp(columns, 1, n);
  // Rounds up so a partial last row is kept: 10 faces in 4 columns take 3 rows.
  const int rows = (n + columns - 1) / columns;
  // At full size the first face sets the cell size for all.
  const int cellW = fullSize ? cairo_image_surface_get_width(faces[0]) : kThumbW;
  const int cellH = fullSize ? cairo_image_surface_get_height(faces[0]) : kThumbH;
  const int w = kGap + columns * (cellW + kGap);
  const int h = kGap + rows * (cellH + kGap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  for (int i = 0; i < n; ++i) {
    // Taking a reference lets both cases end with the same destroy call.
    cairo_surface_t* t = fullSize ? cairo_surface_reference(faces[i]) : thumbnail(faces[i]);
    cairo_set_source_surface(cr, t, kGap + (i % columns) * (cellW + kGap),
                             kGap + (i / columns) * (cellH + kGap));
    cairo_paint(cr);
    cairo_surface_destroy(t);
  }
  cairo_destroy(cr);
  return sheet;
}

}  // namespace artgen
