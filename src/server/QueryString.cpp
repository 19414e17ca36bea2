/*
 * Splits a URL query into decoded pairs, decodes paths and joins pairs into a reply. parse() and
 * decodePath() share decode(), which treats them differently only in what "+" means. Splitting
 * comes before decoding, so an escaped "&" or "=" stays inside its value. namesArePlain() needs
 * the raw query, because the spelling of the names is lost after parse().
 */
#include "server/QueryString.h"

#include <cctype>

#include "platform/base/PercentEncoding.h"

namespace server {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A NUL, written or escaped, would cut the text short wherever it goes next (a path).
    if (c == '\0') return std::nullopt;
    if (c == '%') {
      // Both digits must lie inside the text: in "a%4" i is 1, and 1 + 2 >= 3 refuses it.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%41" gives 4 * 16 + 1 = 65, the letter "A".
      char decoded = char(high * 16 + low);
      if (decoded == '\0') return std::nullopt;
      out += decoded;
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<QueryString::Items> QueryString::parse(std::string_view query) {
  Items items;
  size_t start = 0;
  // At the last item `end` is the size, so `start` becomes size + 1 and the loop ends. An empty
  // query gives an empty list, not a failure.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    std::string_view item = query.substr(start, end - start);
    if (!item.empty()) {
      size_t eq = item.find('=');
      // The first "=" divides the item: "a=b=c" is "a" and "b=c", "a=" has an empty value, and
      // "=b" is refused.
      if (eq == std::string_view::npos || eq == 0) return std::nullopt;
      auto name = decode(item.substr(0, eq), true);
      auto value = decode(item.substr(eq + 1), true);
      if (!name || !value) return std::nullopt;
      items.emplace_back(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return items;
}

bool QueryString::namesArePlain(std::string_view query) {
  bool inName = true;
  for (char c : query) {
    if (c == '&') {
      inName = true;
    } else if (c == '=') {
      inName = false;
    } else if (inName && !std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' &&
               c != '.') {
      return false;
    }
  }
  return true;
}

std::optional<std::string> QueryString::decodePath(std::string_view path) {
  return decode(path, false);
}

std::string QueryString::encode(const Items& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    if (!out.empty()) out += '&';
    out += name;
    out += '=';
    out += platform::PercentEncoding::encodeQueryValue(value);
  }
  return out;
}

}  // namespace server
