#include "platform/io/RecordRepair.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/base/Utf8.h"

namespace platform {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// UTF-16 in either byte order, told by its mark or by the zero bytes of ASCII text.
std::optional<std::string> fromUtf16(std::string_view b) {
  if (b.size() < 2) return std::nullopt;
  const auto byte = [&](size_t i) { return uint8_t(b[i]); };
  bool little;
  size_t start = 0;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    little = true;
    start = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    little = false;
    start = 2;
  } else if (byte(0) != 0 && byte(1) == 0) {
    little = true;
  } else if (byte(0) == 0 && byte(1) != 0) {
    little = false;
  } else {
    return std::nullopt;
  }
  std::string out;
  out.reserve(b.size() / 2);
  const auto unit = [&](size_t i) -> uint32_t {
    return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
  };
  for (size_t i = start; i + 1 < b.size(); i += 2) {
    uint32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
      uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        Utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u < 0xE000)
      out += kReplacement;
    else
      Utf8::append(out, u);
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<uint32_t> hex4(std::string_view s, size_t i) {
  if (i + 4 > s.size()) return std::nullopt;
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) {
    int h = hexValue(s[i + k]);
    if (h < 0) return std::nullopt;
    v = (v << 4) | uint32_t(h);
  }
  return v;
}

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Top-level values of a broken object, found by their brackets and quotes alone.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : _s(s) {}

  void skipSpace() {
    while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\n' || _s[_i] == '\r' || _s[_i] == '\t'))
      ++_i;
  }
  bool atEnd() const { return _i >= _s.size(); }
  char peek() const { return atEnd() ? '\0' : _s[_i]; }
  void next() { ++_i; }

  // A string token; nothing when there is none here.
  std::optional<std::string> string() {
    if (peek() != '"') return std::nullopt;
    const size_t start = _i++;
    while (_i < _s.size() && _s[_i] != '"') _i += _s[_i] == '\\' ? 2 : 1;
    if (_i >= _s.size()) return std::nullopt;
    ++_i;
    auto parsed = nlohmann::json::parse(_s.substr(start, _i - start), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_string()) return std::nullopt;
    return parsed.get<std::string>();
  }

  // The text of one value, up to a comma or closing bracket at its own depth or the end; at
  // most `budget` bytes are looked at, and the budget is charged for them.
  std::string_view value(size_t& budget) {
    const size_t start = _i;
    const size_t limit = budget < _s.size() - _i ? _i + budget : _s.size();
    int depth = 0;
    while (_i < limit) {
      const char c = _s[_i];
      if (c == '"') {
        ++_i;
        while (_i < limit && _s[_i] != '"') _i += _s[_i] == '\\' ? 2 : 1;
        ++_i;
        continue;
      }
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
      ++_i;
    }
    if (_i > limit) _i = limit;
    budget -= _i - start;
    return _s.substr(start, _i - start);
  }

 private:
  std::string_view _s;
  size_t _i = 0;
};

nlohmann::json parseOrNothing(std::string_view text) {
  return nlohmann::json::parse(text, nullptr, false);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' ||
                        s.back() == '\t' || s.back() == ','))
    s.remove_suffix(1);
  return s;
}

// The elements of a list whose whole does not parse, each on its own. An element may start
// wherever a "{" follows a comma: a stray quote or bracket inside one element must not take
// the ones after it along, so every such place is tried, whatever the quotes before it say.
nlohmann::json recoverList(std::string_view text) {
  nlohmann::json list = nlohmann::json::array();
  std::vector<size_t> starts;
  char previous = '\0';
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && (previous == ',' || previous == '[')) starts.push_back(i);
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') previous = c;
  }
  // Scans to an element's own end cost at most a few times the text, however it is damaged.
  size_t budget = 4 * text.size() + 4096;
  size_t covered = 0;
  for (size_t k = 0; k < starts.size(); ++k) {
    if (starts[k] < covered) continue;
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    nlohmann::json item;
    if (k + 1 < starts.size()) item = parseOrNothing(trimmed(text.substr(starts[k], end - starts[k])));
    if ((item.is_discarded() || k + 1 == starts.size()) && budget > 0) {
      // An element holding ",{" of its own, or the last one: up to its closing bracket.
      Scanner scan(text.substr(starts[k]));
      std::string_view whole = scan.value(budget);
      nlohmann::json longer = parseOrNothing(whole);
      if (!longer.is_discarded()) {
        item = std::move(longer);
        covered = starts[k] + whole.size();
      }
    }
    if (!item.is_discarded()) list.push_back(std::move(item));
  }
  return list;
}

}  // namespace

std::string RecordRepair::cleanText(std::string_view bytes) {
  std::optional<std::string> wide = fromUtf16(bytes);
  std::string_view s = wide ? std::string_view(*wide) : bytes;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  std::string out;
  out.reserve(s.size());
  bool inString = false;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    const uint8_t u = uint8_t(c);
    if (u >= 0x80) {
      size_t n = Utf8::sequenceLength(s, i);
      if (n) {
        out.append(s.substr(i, n));
        i += n;
      } else {
        out += kReplacement;
        ++i;
      }
      continue;
    }
    if (!inString) {
      if (c == '"') inString = true;
      if (isNumberChar(c) && (c == '-' || (c >= '0' && c <= '9'))) {
        size_t end = i;
        while (end < s.size() && isNumberChar(s[end])) ++end;
        const std::string number(s.substr(i, end - i));
        const double value = std::strtod(number.c_str(), nullptr);
        out += std::isfinite(value) ? number : "0";
        i = end;
        continue;
      }
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = false;
      out += c;
      ++i;
    } else if (u < 0x20) {
      if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else if (c == '\r') out += "\\r";
      else out += kReplacement;
      ++i;
    } else if (c != '\\') {
      out += c;
      ++i;
    } else if (i + 1 < s.size() && std::string_view("\"\\/bfnrt").find(s[i + 1]) !=
                                       std::string_view::npos) {
      out.append(s.substr(i, 2));
      i += 2;
    } else if (i + 1 < s.size() && s[i + 1] == 'u') {
      std::optional<uint32_t> code = hex4(s, i + 2);
      if (!code) {
        out += kReplacement;
        i += 2;
      } else if (*code >= 0xD800 && *code < 0xDC00 && i + 7 < s.size() && s[i + 6] == '\\' &&
                 s[i + 7] == 'u' && hex4(s, i + 8) && *hex4(s, i + 8) >= 0xDC00 &&
                 *hex4(s, i + 8) < 0xE000) {
        out.append(s.substr(i, 12));
        i += 12;
      } else if (*code >= 0xD800 && *code < 0xE000) {
        out += kReplacement;
        i += 6;
      } else {
        out.append(s.substr(i, 6));
        i += 6;
      }
    } else {
      // An escape JSON does not have; the backslash goes.
      ++i;
    }
  }
  return out;
}

nlohmann::json RecordRepair::recover(std::string_view bytes) {
  const std::string text = cleanText(bytes);
  nlohmann::json whole = parseOrNothing(text);
  if (!whole.is_discarded() && whole.is_object()) return whole;
  nlohmann::json record = nlohmann::json::object();
  Scanner scan(text);
  scan.skipSpace();
  if (scan.peek() != '{') return record;
  scan.next();
  while (!scan.atEnd()) {
    scan.skipSpace();
    std::optional<std::string> key = scan.string();
    if (!key) break;
    scan.skipSpace();
    if (scan.peek() != ':') break;
    scan.next();
    scan.skipSpace();
    size_t unlimited = text.size();
    const std::string_view valueText = scan.value(unlimited);
    nlohmann::json value = parseOrNothing(valueText);
    if (value.is_discarded() && !valueText.empty() && valueText.front() == '[')
      value = recoverList(valueText);
    if (!value.is_discarded()) record[*key] = std::move(value);
    if (scan.peek() != ',') break;
    scan.next();
  }
  return record;
}

}  // namespace platform
