/*
 * Makes bytes fit for a URL query value by escaping all but unreserved ASCII characters.
 */
#include "platform/io/PercentEncoding.h"

namespace platform {

std::string PercentEncoding::encodeQueryValue(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned keeps c >> 4 within kHex; UTF-8 "é", bytes C3 A9, becomes %C3%A9.
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
