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
  const std::string& missing() const { return missing_; }

  const Font& title() const { return *title_; }
  const Font& serifItalic() const { return *serifItalic_; }

 private:
  std::unique_ptr<Font> load(const std::string& path);

  FT_Library library_ = nullptr;
  std::unique_ptr<Font> title_, serifItalic_;
  std::string missing_;
};

}  // namespace artgen
