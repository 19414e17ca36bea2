#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing past U+10FFFF.
class Utf8 {
 public:
  static constexpr char32_t REPLACEMENT = U'\uFFFD';

  // Appends one code point; one that cannot be encoded appends U+FFFD.
  static void append(std::string& out, char32_t code);
  static std::string encode(std::u32string_view text);
  // Each malformed byte becomes one U+FFFD.
  static std::u32string decode(std::string_view text);
  // The length of the well-formed sequence that starts at `at`, or 0.
  static size_t sequenceLength(std::string_view text, size_t at);
  static bool isValid(std::string_view text);
  // Code points of well-formed text; a malformed byte counts as one.
  static size_t length(std::string_view text);
};

}  // namespace platform
