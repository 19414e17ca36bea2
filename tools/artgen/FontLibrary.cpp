#include "FontLibrary.h"

namespace artgen {

FontLibrary::FontLibrary(const std::string& fontDir) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    missing_ = "FreeType";
    return;
  }
  title_ = load(fontDir + "/Cinzel-Bold.ttf");
  serifItalic_ = load(fontDir + "/LiberationSerif-Italic.ttf");
}

FontLibrary::~FontLibrary() {
  // Faces go before the library that made them.
  title_.reset();
  serifItalic_.reset();
  if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<Font> FontLibrary::load(const std::string& path) {
  auto font = std::make_unique<Font>(library_, path);
  if (!font->ok() && missing_.empty()) missing_ = path;
  return font;
}

bool FontLibrary::ok() const {
  return missing_.empty();
}

}  // namespace artgen
