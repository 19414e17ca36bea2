#pragma once

#include <memory>
#include <string>

#include "Font.h"

namespace artgen {

// The committed fonts, loaded from their files: a capital face for titles and the serif's
// italic for subtitles.
class FontLibrary {
 public:
  explicit FontLibrary(const std::string& fontDir);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const;
  // Names the first file that failed to load, for the error message.
  const std::string& missing() const { return _missing; }

  const Font& title() const { return *_title; }
  const Font& serifItalic() const { return *_serifItalic; }

 private:
  std::unique_ptr<Font> load(const std::string& path);

  FT_Library _library = nullptr;
  std::unique_ptr<Font> _title, _serifItalic;
  std::string _missing;
};

}  // namespace artgen
