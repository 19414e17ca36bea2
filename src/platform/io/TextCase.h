#pragma once

#include <string>
#include <string_view>

namespace platform {

// Case mapping of UTF-8 text by Unicode's rules, the same in every locale ("ß" becomes "SS",
// "é" becomes "É").
class TextCase {
 public:
  static std::string upper(std::string_view text);
};

}  // namespace platform
