/*
 * Builds, layers and checks formats whose fields may each be unset, and turns alignments into
 * lower-case names and back. defaults() gives a complete format and merged() can replace a field
 * but not unset one, so whatever is merged over a complete format leaves it complete.
 */
#include "platform/text/TextFormat.h"

#include <algorithm>
#include <cctype>

#include "platform/base/StringHelpers.h"

namespace platform {

TextFormat TextFormat::defaults() {
  TextFormat f;
  f.font = "Times New Roman";
  f.size = 12;
  f.color = 0x000000;
  f.bold = false;
  f.italic = false;
  f.underline = false;
  f.align = Align::Left;
  f.leading = 0;
  return f;
}

TextFormat TextFormat::merged(const TextFormat& over) const {
  TextFormat r = *this;
  if (over.font) r.font = over.font;
  if (over.size) r.size = over.size;
  if (over.color) r.color = over.color;
  if (over.bold) r.bold = over.bold;
  if (over.italic) r.italic = over.italic;
  if (over.underline) r.underline = over.underline;
  if (over.align) r.align = over.align;
  if (over.leading) r.leading = over.leading;
  return r;
}

// Tests that each field holds a value, not that the value is true: bold set to false and a colour
// of 0x000000 both count as set.
bool TextFormat::isComplete() const {
  return font && size && color && bold && italic && underline && align && leading;
}

std::optional<TextFormat::Align> TextFormat::parseAlign(std::string_view s) {
  std::string v = StringHelpers::lower(s);
  if (v == "left") return Align::Left;
  if (v == "center" || v == "centre") return Align::Center;
  if (v == "right") return Align::Right;
  if (v == "justify") return Align::Justify;
  return std::nullopt;
}

const char* TextFormat::alignName(Align a) {
  switch (a) {
    case Align::Center:
      return "center";
    case Align::Right:
      return "right";
    case Align::Justify:
      return "justify";
    // Left shares the return below, which also gives a value outside the enum a name.
    case Align::Left:
      break;
  }
  return "left";
}

}  // namespace platform
