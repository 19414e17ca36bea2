/*
 * Turns text into positioned glyphs and then into a cairo path. HarfBuzz chooses and spaces the
 * glyphs and cairo draws their outlines through FreeType, both from the same font file. Measuring
 * and drawing share one shaping step, so a measured width matches the drawn one.
 */
#include "Font.h"

#include <cairo-ft.h>

namespace artgen {

Font::Font(FT_Library library, const std::string& path) {
  if (FT_New_Face(library, path.c_str(), 0, &_ftFace) != 0) {
    _ftFace = nullptr;
    return;
  }
  // Faces without scalable outlines report 0 units, which would break the division in shape.
  _unitsPerEm = _ftFace->units_per_EM > 0 ? _ftFace->units_per_EM : 1000;
  // No hinting: outlines are the same whatever FreeType's hinting defaults are.
  _cairoFace = cairo_ft_font_face_create_for_ft_face(_ftFace, FT_LOAD_NO_HINTING);
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* face = hb_face_create(blob, 0);
  _hbFont = hb_font_create(face);
  // Makes HarfBuzz report positions in font units, which shape then scales to the wanted size.
  hb_font_set_scale(_hbFont, static_cast<int>(_unitsPerEm), static_cast<int>(_unitsPerEm));
  // The font holds its own reference to the face, and the face to the blob, so the local ones can
  // go.
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

Font::~Font() {
  if (_hbFont) hb_font_destroy(_hbFont);
  if (_cairoFace) cairo_font_face_destroy(_cairoFace);
  if (_ftFace) FT_Done_Face(_ftFace);
}

std::vector<cairo_glyph_t> Font::shape(const std::string& text, double size, double tracking,
                                       double* width) const {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, text.c_str(), static_cast<int>(text.size()), 0,
                     static_cast<int>(text.size()));
  // Direction, script and language are fixed rather than guessed from the text, so shaping does
  // not depend on its content.
  hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, HB_SCRIPT_LATIN);
  hb_buffer_set_language(buf, hb_language_from_string("en", -1));
  hb_shape(_hbFont, buf, nullptr, 0);
  unsigned int n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  // Font units to drawing units: at size 38 with 1000 units per em, an advance of 600 becomes
  // 22.8.
  const double k = size / _unitsPerEm;
  std::vector<cairo_glyph_t> glyphs(n);
  double x = 0;
  for (unsigned int i = 0; i < n; ++i) {
    glyphs[i].index = info[i].codepoint;
    glyphs[i].x = x + pos[i].x_offset * k;
    // HarfBuzz counts y upwards and cairo downwards.
    glyphs[i].y = -pos[i].y_offset * k;
    // Tracking goes between glyphs, not after the last, so centred text is not pushed sideways. A
    // ligature counts as one glyph.
    x += pos[i].x_advance * k + (i + 1 < n ? tracking : 0);
  }
  hb_buffer_destroy(buf);
  *width = x;
  return glyphs;
}

double Font::measure(const std::string& text, double size, double tracking) const {
  if (!ok()) return 0;
  double w = 0;
  shape(text, size, tracking, &w);
  return w;
}

double Font::path(cairo_t* cr, const std::string& text, double x, double y, double size,
                  double tracking, double align) const {
  if (!ok()) return 0;
  double w = 0;
  std::vector<cairo_glyph_t> glyphs = shape(text, size, tracking, &w);
  const double x0 = x - w * align;
  for (cairo_glyph_t& g : glyphs) {
    g.x += x0;
    g.y += y;
  }
  // Restoring brings back the caller's font settings but keeps the path just added.
  cairo_save(cr);
  cairo_set_font_face(cr, _cairoFace);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
  cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_restore(cr);
  return w;
}

}  // namespace artgen
