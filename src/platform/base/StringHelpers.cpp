/*
 * Byte-wise text helpers. trim returns a view into the caller's text, valid only as long as that
 * text, while lower and split build strings of their own.
 */
#include "platform/base/StringHelpers.h"

#include <cctype>

namespace platform {

namespace {
char lowerChar(char c) {
  // tolower is undefined for negative values, which bytes above 127 are where char is signed,
  // hence the cast.
  return char(std::tolower(static_cast<unsigned char>(c)));
}
bool space(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::string StringHelpers::lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerChar(c);
  return out;
}

std::string_view StringHelpers::trim(std::string_view text) {
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool StringHelpers::startsWith(std::string_view text, std::string_view prefix) {
  // substr clamps the length, so a text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool StringHelpers::endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StringHelpers::endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i)
    if (lowerChar(text[i]) != suffix[i]) return false;
  return true;
}

std::vector<std::string> StringHelpers::split(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find(separator, start)) != std::string_view::npos; start = p + 1)
    out.emplace_back(text.substr(start, p - start));
  // What follows the last separator, empty when the text ends with one: "a," gives "a" and "".
  out.emplace_back(text.substr(start));
  return out;
}

}  // namespace platform
