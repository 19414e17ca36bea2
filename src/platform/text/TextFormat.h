#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Character and paragraph format of text. Every field may be left unset, so a format can
// describe a change (a tag, a setTextFormat call) that is laid over another one.
class TextFormat {
 public:
  enum class Align { Left, Center, Right, Justify };

  std::optional<std::string> font;  // face name, e.g. "Times New Roman"
  std::optional<double> size;       // design units
  std::optional<uint32_t> color;    // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<Align> align;
  // Extra space between lines in design units; negative pulls lines together.
  std::optional<double> leading;

  // The format a new text field starts with: every field set.
  static TextFormat defaults();

  // This format with every field that `over` sets taken from `over`.
  TextFormat merged(const TextFormat& over) const;
  // Fields this format leaves unset taken from `base`.
  TextFormat filledFrom(const TextFormat& base) const { return base.merged(*this); }
  bool isComplete() const;

  bool operator==(const TextFormat&) const = default;

  // "left", "center", "right", "justify" (any case); nullopt for anything else.
  static std::optional<Align> parseAlign(std::string_view s);
  static const char* alignName(Align a);
};

}  // namespace platform
