/*
 * Turns bytes into padded Base64 text and back, four characters for three bytes. Both directions
 * rest on kAlphabet: encode() indexes it directly and decode() uses a reverse table built from it
 * at compile time, so the two cannot drift apart.
 */
#include "platform/base/Base64.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a byte to its 6-bit digit, or to -1 outside the alphabet. '=' is among the latter, which is
// how decode() refuses padding in a wrong place.
constexpr std::array<int8_t, 256> makeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
  return table;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                 uint8_t(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte fills two digits: "M" (0x4D) becomes 0x4D0000, digits 19 and 16, so "TQ==".
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int padding = 0;
    if (last) {
      if (text[i + 3] == '=') ++padding;
      // Counts only behind a final '='; in "AB=C" the '=' is looked up as a digit and refused.
      if (padding && text[i + 2] == '=') ++padding;
    }
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      int digit = 0;
      if (k < 4 - padding) {
        digit = kReverse[static_cast<unsigned char>(text[i + k])];
        if (digit < 0) return std::nullopt;
      }
      v = v << 6 | uint32_t(digit);
    }
    out += char(v >> 16);
    if (padding < 2) out += char((v >> 8) & 255);
    if (padding < 1) out += char(v & 255);
  }
  return out;
}

}  // namespace platform
