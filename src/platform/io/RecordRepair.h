#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// What can still be read of a record file that does not parse: the text is brought back to
// valid JSON where the damage allows it (UTF-16 read as such, invalid UTF-8 and control bytes
// replaced by U+FFFD, lone surrogate escapes likewise, numbers beyond a double's range read as
// 0), and when the structure itself is broken, the top-level members and the elements of their
// lists are taken one by one, so one damaged entry costs only that entry.
class RecordRepair {
 public:
  // An object, empty when nothing could be read.
  static nlohmann::json recover(std::string_view bytes);

  // The text as valid UTF-8 JSON tokens, structure untouched.
  static std::string cleanText(std::string_view bytes);
};

}  // namespace platform
