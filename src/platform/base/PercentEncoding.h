#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Percent-encoding for values placed in a URL's query.
class PercentEncoding {
 public:
  // Keeps A-Z a-z 0-9 - _ . ~ and writes every other byte of the UTF-8 text as %XX (upper case).
  static std::string encodeQueryValue(std::string_view text);
  // The reverse for a name or value of a form-encoded query: "%XX" gives its byte and "+" a
  // space. Nothing when a "%" is not followed by two hex digits.
  static std::optional<std::string> decodeQueryValue(std::string_view text);
};

}  // namespace platform
