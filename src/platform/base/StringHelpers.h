#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The small text helpers every folder needs, byte by byte (ASCII letters and spaces only, so
// UTF-8 passes through untouched).
class StringHelpers {
 public:
  static std::string lower(std::string_view text);
  // Without the spaces, tabs and line breaks at either end.
  static std::string_view trim(std::string_view text);
  static bool startsWith(std::string_view text, std::string_view prefix);
  static bool endsWith(std::string_view text, std::string_view suffix);
  // `suffix` given in lower case.
  static bool endsWithNoCase(std::string_view text, std::string_view suffix);
  // Every field between separators, empty ones included: "a,,b" gives "a", "", "b"; an empty
  // text gives one empty field.
  static std::vector<std::string> split(std::string_view text, char separator);
};

}  // namespace platform
