/*
 * Converts between UTF-8 bytes and code points. The rules for a well-formed sequence sit in
 * sequenceLength(); decode(), isValid() and length() walk a text with it, so they agree on where
 * each sequence starts. Encoding goes through append(), which encode() calls for each code point.
 */
#include "platform/base/Utf8.h"

#include <cstdint>

namespace platform {

void Utf8::append(std::string& out, char32_t c) {
  // Replacing the value first means that the branches below see only code points that have an
  // encoding.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string Utf8::encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append(out, c);
  return out;
}

size_t Utf8::sequenceLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  auto at = [&](size_t k) { return uint8_t(s[k]); };
  const uint8_t c = at(i);
  if (c < 0x80) return 1;
  size_t n;
  // The smallest code point that needs n bytes; a lower result is an overlong form, as E0 80 80
  // would be.
  uint32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  // Also keeps at(i + k) below inside the text.
  if (i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: for E2 82 AC the mask is 0x0F, and the code grows
  // from 2 to 0x82 to 0x20AC.
  uint32_t code = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (at(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return n;
}

std::u32string Utf8::decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = sequenceLength(s, i);
    if (n == 0) {
      out += REPLACEMENT;
      ++i;
      continue;
    }
    // One byte keeps seven bits; 0x7F >> 1 would turn 'A' (0x41) into 1.
    char32_t code = uint8_t(s[i]) & (n == 1 ? 0x7F : 0x7F >> n);
    for (size_t k = 1; k < n; ++k) code = (code << 6) | (uint8_t(s[i + k]) & 0x3F);
    out += code;
    i += n;
  }
  return out;
}

bool Utf8::isValid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = sequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

size_t Utf8::length(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    const size_t n = sequenceLength(s, i);
    i += n ? n : 1;
  }
  return count;
}

}  // namespace platform
