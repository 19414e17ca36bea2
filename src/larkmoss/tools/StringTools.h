#pragma once

#include <string>
#include <vector>

namespace larkmoss::tools {

class StringTools {
 public:
  // Every non-overlapping occurrence of `search`, left to right, replaced by `replace`. Plain
  // text, no patterns. An empty `search` leaves `str` unchanged.
  static std::string strReplace(const std::string& str, const std::string& search,
                                const std::string& replace);
  // Drops every '<' and '>' and keeps what stood between them.
  static std::string cleanHtml(const std::string& str);
  // Exact, case-sensitive match against any element.
  static bool findStringInArray(const std::string& pStr, const std::vector<std::string>& pArray);
  static bool findStringInVector(const std::string& pStr, const std::vector<std::string>& pArray);
};

}  // namespace larkmoss::tools
