#pragma once

#include <string>

#include <cairo.h>

namespace artgen {

// Writes cairo image surfaces to files with fixed settings, so the bytes never vary.
class ImageFile {
 public:
  static constexpr int kJpegQuality = 90;

  // Opaque pictures; the alpha channel, if any, is dropped.
  static bool writeJpeg(cairo_surface_t* surface, const std::string& path, std::string* error);
  static bool writePng(cairo_surface_t* surface, const std::string& path, std::string* error);
};

}  // namespace artgen
