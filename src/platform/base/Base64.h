#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// RFC 4648 Base64, standard alphabet, with padding.
class Base64 {
 public:
  static std::string encode(std::string_view bytes);
  // Nothing for text that is not canonical padded Base64 (wrong length, foreign characters,
  // misplaced padding).
  static std::optional<std::string> decode(std::string_view text);
};

}  // namespace platform
