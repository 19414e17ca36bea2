/*
 * Decides whether text from outside has an accepted form, without changing or repairing it. The
 * checks work on bytes or on code points decoded by nextCodePoint, which the name and UTF-8 checks
 * share. The number parsers return the value itself, or nothing for a refusal, and the card parser
 * builds on the small-number one. Nothing is kept between calls.
 */
#include "server/Validation.h"

#include "platform/base/Utf8.h"

#include "server/DeckTexts.h"

namespace server {

namespace {

// The dot is absent because isEmailAddress handles it by position. '@' is absent too, so an
// address with two of them fails in its local part.
bool isAtext(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '?':
    case '^':
    case '_':
    case '`':
    case '{':
    case '|':
    case '}':
    case '~':
      return true;
    default:
      return false;
  }
}

// Hyphens are allowed inside a label but not at its ends. An empty label fails, which refuses
// "a..b" and a final dot in a domain.
bool isDomainLabel(std::string_view label) {
  if (label.empty() || label.size() > 63) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  for (unsigned char c : label)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
      return false;
  return true;
}

// Decodes one UTF-8 sequence at `at`; false for overlong forms, surrogates and values past
// U+10FFFF.
bool nextCodePoint(std::string_view text, size_t& at, char32_t& out) {
  // The caller must keep `at` below the size of the text. On failure `at` and `out` stay
  // unchanged.
  unsigned char c = static_cast<unsigned char>(text[at]);
  size_t length;
  char32_t value;
  if (c < 0x80) {
    out = c;
    ++at;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    length = 2;
    value = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3;
    value = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    length = 4;
    value = c & 0x07;
  } else {
    return false;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    unsigned char d = static_cast<unsigned char>(text[at + i]);
    if ((d & 0xC0) != 0x80) return false;
    value = (value << 6) | (d & 0x3F);
  }
  // Indexed by length, the smallest value that needs that many bytes. The bytes C0 AF decode to
  // 0x2F, below the 0x80 for two bytes, so this overlong form is refused.
  static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return false;
  out = value;
  at += length;
  return true;
}

}  // namespace

bool Validation::isEmailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view local = address.substr(0, at);
  std::string_view domain = address.substr(at + 1);
  if (local.size() > 64 || domain.empty() || domain.size() > 255) return false;
  if (local.front() == '.' || local.back() == '.') return false;
  for (size_t i = 0; i < local.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(local[i]);
    if (c == '.') {
      // i + 1 stays in range: a local part ending in a dot has been refused above.
      if (local[i + 1] == '.') return false;
    } else if (!isAtext(c)) {
      return false;
    }
  }
  size_t start = 0;
  for (;;) {
    size_t dot = domain.find('.', start);
    // When no dot is left, `dot` is npos and substr takes the rest as the last label. A domain of
    // one label is accepted.
    std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!isDomainLabel(label)) return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool Validation::isSenderName(std::string_view name) {
  size_t at = 0;
  size_t count = 0;
  bool visible = false;
  while (at < name.size()) {
    char32_t c;
    if (!nextCodePoint(name, at, c)) return false;
    // Besides the control characters below 0x20 and from 0x7F to 0x9F, this refuses the Unicode
    // line and paragraph separators.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029)
      return false;
    if (c != ' ') visible = true;
    ++count;
  }
  // The limit counts code points, not bytes: 64 letters of two bytes each pass. An empty name
  // fails, as nothing in it is visible.
  return visible && count <= 64;
}

bool Validation::isLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 16) return false;
  size_t i = 0;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto alnum = [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); };
  while (i < code.size() && alpha(code[i])) ++i;
  // Four or more letters at the start fail here, as do digits within the first two places.
  if (i < 2 || i > 3) return false;
  while (i < code.size()) {
    if (code[i] != '-' && code[i] != '_') return false;
    size_t start = ++i;
    while (i < code.size() && alnum(code[i])) ++i;
    // Each subtag has 1 to 8 letters or digits. "pt-BR" passes with start 3 and i 5, while "en-"
    // fails because i has not moved.
    if (i == start || i - start > 8) return false;
  }
  return true;
}

// "0" is accepted, "07" is not. `maxDigits` must stay at 9 or less, as ten digits can overflow an
// int.
std::optional<int> Validation::parseSmallNumber(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "-44" loses its sign, parses as 44 and returns -44. "-" leaves empty text and "--5" leaves a
// second sign, so both fail; "0" and "-0" fail the lower bound.
std::optional<int> Validation::parseCardNumber(std::string_view text) {
  bool reversed = !text.empty() && text.front() == '-';
  if (reversed) text.remove_prefix(1);
  std::optional<int> value = parseSmallNumber(text, 2);
  if (!value || *value < 1 || *value > DeckTexts::NUMBER_OF_CARDS) return std::nullopt;
  return reversed ? -*value : *value;
}

bool Validation::isUtf8(std::string_view text) {
  size_t at = 0;
  char32_t c;
  while (at < text.size())
    if (!nextCodePoint(text, at, c)) return false;
  return true;
}

size_t Validation::utf8Length(std::string_view text) {
  return platform::Utf8::length(text);
}

}  // namespace server
