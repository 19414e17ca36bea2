#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Checks for every value that reaches the server from outside.
class Validation {
 public:
  // An address an SMTP relay takes as it is: dot-atom local part of at most 64 octets, a
  // domain name of at most 255 octets in labels of at most 63, 254 octets in all, ASCII
  // only, no quoting, no spaces, no control characters.
  static bool isEmailAddress(std::string_view address);
  // A sender name: valid UTF-8, at most 64 characters, no control characters (CR and LF
  // included), not only spaces.
  static bool isSenderName(std::string_view name);
  // "en", "fr", "pt-BR", "zh_Hant": two or three letters, then optional subtags.
  static bool isLanguageCode(std::string_view code);
  // A card of the deck in plain decimal, "-" first for a card upside down: 1..44 or -44..-1.
  // No "+", no leading zeros, no spaces.
  static std::optional<int> parseCardNumber(std::string_view text);
  // Plain decimal without sign or leading zeros, at most `maxDigits` digits.
  static std::optional<int> parseSmallNumber(std::string_view text, size_t maxDigits = 4);
  static bool isUtf8(std::string_view text);
  // Number of code points of valid UTF-8 text.
  static size_t utf8Length(std::string_view text);
};

}  // namespace server
