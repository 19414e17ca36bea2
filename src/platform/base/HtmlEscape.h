#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text made safe for HTML text and attribute values: the five characters that matter become
// entities, everything else (UTF-8 included) passes unchanged.
class HtmlEscape {
 public:
  static std::string escape(std::string_view text);
};

}  // namespace platform
