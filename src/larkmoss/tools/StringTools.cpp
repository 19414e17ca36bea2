/*
 * Stateless text helpers that leave their arguments untouched and return a new string or a yes or
 * no.
 */
#include "larkmoss/tools/StringTools.h"

#include <algorithm>

namespace larkmoss::tools {

std::string StringTools::strReplace(const std::string& str, const std::string& search,
                                    const std::string& replace) {
  // An empty search would match at the same position for ever, as from would never advance.
  if (search.empty()) return str;
  std::string out;
  out.reserve(str.size());
  size_t from = 0;
  // Only str is searched, not the output, so inserted text isn't replaced again: "a" to "aa" in
  // "aba" gives "aabaa".
  for (size_t at = str.find(search); at != std::string::npos; at = str.find(search, from)) {
    out.append(str, from, at - from);
    out += replace;
    from = at + search.size();
  }
  out.append(str, from, std::string::npos);
  return out;
}

std::string StringTools::cleanHtml(const std::string& str) {
  std::string out;
  out.reserve(str.size());
  // Tag names stay in the text: "<b>Hi</b>" becomes "bHi/b".
  for (char c : str)
    if (c != '<' && c != '>') out += c;
  return out;
}

bool StringTools::findStringInArray(const std::string& pStr,
                                    const std::vector<std::string>& pArray) {
  return std::find(pArray.begin(), pArray.end(), pStr) != pArray.end();
}

bool StringTools::findStringInVector(const std::string& pStr,
                                     const std::vector<std::string>& pArray) {
  return findStringInArray(pStr, pArray);
}

}  // namespace larkmoss::tools
