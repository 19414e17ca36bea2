/*
 * Extracts one part of a raw MIME message: finds its Content-Type header, skips the blank line
 * after it, strips line breaks up to the next boundary and Base64-decodes the rest.
 */
#include <string>

#include "platform/base/Base64.h"

std::string mailPart(const std::string& message, const std::string& type) {
  size_t at = message.find("Content-Type: " + type);
  if (at == std::string::npos) return {};
  size_t start = message.find("\r\n\r\n", at);
  size_t end = message.find("\r\n--", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  std::string base64;
  for (char c : message.substr(start + 4, end - start - 4))
    if (c != '\r' && c != '\n') base64 += c;
  return platform::Base64::decode(base64).value_or("<not base64>");
}
