#pragma once

#include <vector>

#include <cairo.h>

namespace artgen {

// The whole deck on one page, to check it by eye: at thumbnail size, as the carousels show
// it, or at full size.
class ContactSheet {
 public:
  static constexpr int kThumbW = 213, kThumbH = 320, kGap = 10;

  // Faces in order, `columns` to a row, shrunk to thumbnails unless `fullSize`. The caller
  // owns the result.
  static cairo_surface_t* compose(const std::vector<cairo_surface_t*>& faces, int columns,
                                  bool fullSize = false);
  // A face shrunk to thumbnail size with a box-like filter, as the application does.
  static cairo_surface_t* thumbnail(cairo_surface_t* face);
};

}  // namespace artgen
