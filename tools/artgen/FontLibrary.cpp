/*
 * Owns the FreeType library and the fonts opened with it, and remembers the first thing that
 * failed to load.
 */
#include "FontLibrary.h"

namespace artgen {

FontLibrary::FontLibrary(const std::string& fontDir) {
  if (FT_Init_FreeType(&_library) != 0) {
    _library = nullptr;
    _missing = "FreeType";
    // Both fonts stay null here, so callers must check ok() before asking for one.
    return;
  }
  _title = load(fontDir + "/Cinzel-Bold.ttf");
  _serifItalic = load(fontDir + "/LiberationSerif-Italic.ttf");
}

FontLibrary::~FontLibrary() {
  // Faces go before the library that made them.
  _title.reset();
  _serifItalic.reset();
  if (_library) FT_Done_FreeType(_library);
}

std::unique_ptr<Font> FontLibrary::load(const std::string& path) {
  auto font = std::make_unique<Font>(_library, path);
  if (!font->ok() && _missing.empty()) _missing = path;
  return font;
}

bool FontLibrary::ok() const {
  return _missing.empty();
}

}  // namespace artgen
