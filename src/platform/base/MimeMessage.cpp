#include "platform/base/MimeMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/base/Base64.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Utf8.h"

namespace platform {

namespace {

// A header line's length without its CRLF; a line that holds encoded words stays within
// 76, and one encoded word within 75.
constexpr size_t LINE = 78;
constexpr size_t ENCODED_LINE = 76;
constexpr size_t ENCODED_WORD = 75;
constexpr size_t BASE64_LINE = 76;
// Below the 70 that RFC 2046 allows, so that its parameter fits a folded line.
constexpr size_t BOUNDARY = 66;

// Printable ASCII but the colon: what a field name may hold.
std::string fieldName(std::string_view name) {
  std::string out;
  for (unsigned char c : name)
    if (c > 0x20 && c < 0x7F && c != ':') out += char(c);
  return out;
}

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

// Readers decode "=?" in plain text as the start of an encoded word.
bool canStandPlain(std::string_view text) {
  return isPrintableAscii(text) && text.find("=?") == std::string_view::npos;
}

// Where the last line of `text` stands: its length so far.
size_t column(const std::string& text) {
  size_t lineStart = text.rfind("\r\n");
  return lineStart == std::string::npos ? text.size() : text.size() - lineStart - 2;
}

// RFC 2047 encoded words of safe UTF-8 text for a line that already holds `used`
// characters; each further word on a folded line, never a character split between two.
std::string encodedWords(std::string_view text, size_t used) {
  std::string out;
  if (text.empty()) return out;
  size_t at = 0;
  do {
    size_t room = used + 28 <= ENCODED_LINE ? std::min(ENCODED_WORD, ENCODED_LINE - used) : 28;
    size_t bytes = (room - 12) / 4 * 3;  // "=?UTF-8?B?" and "?=" around 4 characters per 3 bytes
    size_t end = std::min(text.size(), at + bytes);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    if (end == at) end = std::min(text.size(), at + bytes);
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64::encode(text.substr(at, end - at)) + "?=";
    at = end;
    used = 1;
  } while (at < text.size());
  return out;
}

// Characters an atom may hold (RFC 5322 atext), the space between atoms too.
bool isAtomText(std::string_view text) {
  static constexpr std::string_view OTHERS = "!#$%&'*+-/=?^_`{|}~ ";
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || OTHERS.find(char(c)) != std::string_view::npos;
  });
}

// A display name: atoms as they are, other ASCII quoted, the rest (or what is too long for
// the line) encoded.
std::string phrase(std::string_view name, size_t used) {
  if (canStandPlain(name)) {
    std::string plain;
    if (isAtomText(name)) {
      plain = name;
    } else {
      plain = "\"";
      for (char c : name) {
        if (c == '"' || c == '\\') plain += '\\';
        plain += c;
      }
      plain += '"';
    }
    if (used + plain.size() <= LINE) return plain;
  }
  return encodedWords(name, used);
}

std::string base64Lines(std::string_view bytes) {
  std::string encoded = Base64::encode(bytes), out;
  out.reserve(encoded.size() + encoded.size() / BASE64_LINE * 2 + 2);
  for (size_t at = 0; at < encoded.size(); at += BASE64_LINE)
    out.append(encoded, at, BASE64_LINE).append("\r\n");
  return out;
}

// "name; p1; p2" with each parameter on a folded line of its own when the line is full.
std::string withParameters(std::string line, const std::vector<std::string>& parameters) {
  for (const auto& p : parameters) {
    line += ';';
    line += column(line) + 1 + p.size() + 1 <= LINE ? " " : "\r\n ";
    line += p;
  }
  return line;
}

// filename="..." for a plain name that fits a line; any other as RFC 2231 UTF-8, cut into
// numbered pieces when it does not (never inside a %XX).
std::vector<std::string> fileNameParameters(const std::string& name) {
  std::string quoted = "filename=\"" + name + "\"";
  if (isPrintableAscii(name) && name.find_first_of("\"\\") == std::string::npos &&
      1 + quoted.size() + 1 <= LINE)
    return {quoted};
  std::string encoded = "UTF-8''" + PercentEncoding::encodeQueryValue(name);
  if (1 + 10 + encoded.size() + 1 <= LINE) return {"filename*=" + encoded};
  std::vector<std::string> pieces;
  for (size_t at = 0; at < encoded.size();) {
    std::string key = "filename*" + std::to_string(pieces.size()) + "*=";
    size_t take = std::min(encoded.size() - at, LINE - 2 - key.size());
    if (at + take < encoded.size()) {
      if (encoded[at + take - 1] == '%')
        take -= 1;
      else if (encoded[at + take - 2] == '%')
        take -= 2;
    }
    pieces.push_back(key + encoded.substr(at, take));
    at += take;
  }
  return pieces;
}

std::string partText(const MimeMessage::Part& part) {
  std::string out = "Content-Type: " + MimeMessage::safeText(part.type) + "\r\n";
  std::string name = MimeMessage::safeText(part.fileName);
  if (!name.empty())
    out += withParameters("Content-Disposition: attachment", fileNameParameters(name)) + "\r\n";
  out += "Content-Transfer-Encoding: base64\r\n\r\n";
  out += base64Lines(part.content);
  return out;
}

std::string boundaryText(std::string_view boundary) {
  static constexpr std::string_view OTHERS = "'()+_,-./:=?";
  std::string out;
  for (unsigned char c : boundary)
    if (std::isalnum(c) || OTHERS.find(char(c)) != std::string_view::npos) out += char(c);
  if (out.empty()) out = "=_part";
  return out.substr(0, BOUNDARY);
}

}  // namespace

void MimeMessage::addText(std::string_view name, std::string_view text) {
  std::string line = fieldName(name) + ": ";
  std::string safe = safeText(text);
  if (canStandPlain(safe) && line.size() + safe.size() <= LINE)
    line += safe;
  else
    line += encodedWords(safe, line.size());
  _head += line + "\r\n";
}

void MimeMessage::addMailbox(std::string_view name, std::string_view displayName,
                             std::string_view address) {
  std::string line = fieldName(name) + ": ";
  std::string display = safeText(displayName);
  std::string angle = "<" + safeText(address) + ">";
  if (!display.empty()) {
    line += phrase(display, line.size());
    line += column(line) + 1 + angle.size() <= LINE ? " " : "\r\n ";
  }
  _head += line + angle + "\r\n";
}

void MimeMessage::addAddresses(std::string_view name, const std::vector<std::string>& addresses) {
  std::string line = fieldName(name) + ":";
  bool first = true;
  for (const auto& address : addresses) {
    std::string safe = safeText(address);
    size_t begin = safe.find_first_not_of(' '), end = safe.find_last_not_of(' ');
    if (begin == std::string::npos) continue;
    safe = safe.substr(begin, end - begin + 1);
    if (!first) line += ',';
    line += !first && column(line) + 1 + safe.size() + 1 > LINE ? "\r\n " : " ";
    line += safe;
    first = false;
  }
  if (!first) _head += line + "\r\n";
}

void MimeMessage::addField(std::string_view name, std::string_view value) {
  _head += fieldName(name) + ": " + safeText(value) + "\r\n";
}

void MimeMessage::addPart(Part part) {
  _parts.push_back(std::move(part));
}

std::string MimeMessage::render(std::string_view kind, std::string_view boundary) const {
  std::string out = _head + "MIME-Version: 1.0\r\n";
  if (_parts.size() <= 1) {
    out += partText(_parts.empty() ? Part{"text/plain; charset=UTF-8", "", ""} : _parts[0]);
    return out;
  }
  std::string split = boundaryText(boundary);
  out +=
      withParameters("Content-Type: multipart/" + fieldName(kind), {"boundary=\"" + split + "\""}) +
      "\r\n\r\n";
  for (const auto& part : _parts) out += "--" + split + "\r\n" + partText(part);
  out += "--" + split + "--\r\n";
  return out;
}

std::string MimeMessage::safeText(std::string_view text) {
  std::string valid = Utf8::isValid(text) ? std::string(text) : Utf8::encode(Utf8::decode(text));
  std::string out;
  out.reserve(valid.size());
  for (unsigned char c : valid) {
    if (c == '\t' || c == '\r' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (c >= 0x20 && c != 0x7F) {
      out += char(c);
    }
  }
  return out;
}

std::string MimeMessage::date(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", DAYS[utc.tm_wday],
                utc.tm_mday, MONTHS[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

}  // namespace platform
