#pragma once

#include <string>
#include <vector>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace artgen {

// One font file, drawn by cairo through FreeType and shaped by HarfBuzz, so that kerning and
// ligatures come out right without any system font lookup.
class Font {
 public:
  Font(FT_Library library, const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ok() const { return _cairoFace != nullptr && _hbFont != nullptr; }

  // Advance width of `text` at `size` with `tracking` extra units between letters.
  double measure(const std::string& text, double size, double tracking = 0) const;

  // Adds the outline of `text` to the current path, its baseline starting at (x, y);
  // `align` is 0 for left, 0.5 for centred, 1 for right. Returns the text width.
  double path(cairo_t* cr, const std::string& text, double x, double y, double size,
              double tracking = 0, double align = 0) const;

 private:
  std::vector<cairo_glyph_t> shape(const std::string& text, double size, double tracking,
                                   double* width) const;

  FT_Face _ftFace = nullptr;
  cairo_font_face_t* _cairoFace = nullptr;
  hb_font_t* _hbFont = nullptr;
  double _unitsPerEm = 1000;
};

}  // namespace artgen
