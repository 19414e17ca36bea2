/*
 * Judges an e-mail address by its text alone, with no lookup, and names the first problem found. A
 * caller trims the input, passes it to check and turns the result into a string-table key with
 * messageKey. The tests run in a fixed order, so an address with several problems is reported by
 * the earliest one.
 */
#include "larkmoss/tools/EmailAddress.h"

#include <algorithm>

namespace larkmoss::tools {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Compares ASCII ranges instead of asking the locale, so the bytes of an accented letter do not
// match.
bool isAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The characters of an unquoted local part besides letters, digits and dots.
bool isLocalSymbol(char c) {
  return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isDomain(std::string_view pDomain) {
  if (pDomain.empty() || pDomain.size() > 255) return false;
  if (pDomain.find('.') == std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    // For "example.com" the first label is "example", start moves to 8, and "com" ends the loop. A
    // trailing dot moves start to the size, where substr still works and yields an empty label,
    // which is refused.
    const size_t dot = pDomain.find('.', start);
    const std::string_view label =
        pDomain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    if (!std::all_of(label.begin(), label.end(),
                     [](char c) { return isAlnum(static_cast<unsigned char>(c)) || c == '-'; }))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::string EmailAddress::trimmed(std::string_view pText) {
  size_t begin = 0, end = pText.size();
  while (begin < end && isBlank(pText[begin])) ++begin;
  while (end > begin && isBlank(pText[end - 1])) --end;
  return std::string(pText.substr(begin, end - begin));
}

EmailAddress::Problem EmailAddress::check(std::string_view pAddress) {
  if (pAddress.empty()) return Problem::Empty;
  const bool separated = pAddress.find_first_of(",; \t") != std::string_view::npos;
  if (separated)
    return std::count(pAddress.begin(), pAddress.end(), '@') > 1 ? Problem::Several
                                                                 : Problem::Space;
  if (pAddress.size() > 254) return Problem::TooLong;
  const size_t at = pAddress.rfind('@');
  if (at == std::string_view::npos || at == 0) return Problem::NoAt;
  const std::string_view name = pAddress.substr(0, at);
  if (name.size() > 64) return Problem::TooLong;
  // The name has at least one character here, since an "@" at index 0 has already returned; front
  // and back need that.
  if (name.front() == '.' || name.back() == '.' || name.find("..") != std::string_view::npos)
    return Problem::BadName;
  if (!std::all_of(name.begin(), name.end(), [](char c) {
        return isAlnum(static_cast<unsigned char>(c)) || c == '.' || isLocalSymbol(c);
      }))
    return Problem::BadName;
  if (!isDomain(pAddress.substr(at + 1))) return Problem::BadDomain;
  return Problem::None;
}

const char* EmailAddress::messageKey(Problem pProblem) {
  switch (pProblem) {
    case Problem::None:
      return "";
    case Problem::Empty:
      return "EMAIL_ADDRESS_EMPTY";
    case Problem::Several:
      return "EMAIL_ADDRESS_SEVERAL";
    case Problem::Space:
      return "EMAIL_ADDRESS_SPACE";
    case Problem::NoAt:
      return "EMAIL_ADDRESS_NO_AT";
    case Problem::BadName:
      return "EMAIL_ADDRESS_BAD_NAME";
    case Problem::BadDomain:
      return "EMAIL_ADDRESS_BAD_DOMAIN";
    case Problem::TooLong:
      return "EMAIL_ADDRESS_TOO_LONG";
  }
  return "";
}

}  // namespace larkmoss::tools
