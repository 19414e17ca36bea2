#include "server/MailMessage.h"

#include "platform/base/Base64.h"

namespace server {

namespace {

bool isPlainHeaderText(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return text.size() <= 70 && text.find("=?") == std::string::npos;
}

std::string wrappedBase64(const std::string& bytes) {
  std::string encoded = platform::Base64::encode(bytes);
  std::string out;
  out.reserve(encoded.size() + encoded.size() / 38 + 2);
  for (size_t at = 0; at < encoded.size(); at += 76) out += encoded.substr(at, 76) + "\r\n";
  return out;
}

std::string dateHeader(std::time_t date) {
  std::tm utc{};
  gmtime_r(&date, &utc);
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

}  // namespace

std::string MailMessage::encodeHeaderText(const std::string& text) {
  if (isPlainHeaderText(text)) return text;
  // 39 bytes give 52 Base64 characters: a word of 64, and "Subject: " before it still fits
  // a line of 78.
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + 39);
    // Never split a character: step back over continuation bytes.
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    if (end == at) end = std::min(text.size(), at + 39);
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + platform::Base64::encode(text.substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

std::string MailMessage::render(std::time_t date, const std::string& uniqueId) const {
  std::string domain = fromAddress.substr(fromAddress.rfind('@') + 1);
  std::string boundary = "=_soltarin_" + uniqueId;
  std::string out;
  out += "From: " + encodeHeaderText(fromName) + " <" + fromAddress + ">\r\n";
  out += "To: <" + to + ">\r\n";
  out += "Subject: " + encodeHeaderText(subject) + "\r\n";
  out += "Date: " + dateHeader(date) + "\r\n";
  out += "Message-ID: <" + uniqueId + "@" + domain + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n";
  out += "\r\n";
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  out += wrappedBase64(plainText);
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  out += wrappedBase64(html);
  out += "--" + boundary + "--\r\n";
  return out;
}

}  // namespace server
