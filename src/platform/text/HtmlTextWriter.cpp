/*
 * Turns paragraphs into markup in one pass, wrapping each in textformat and p, and each run in a
 * font element whose text is escaped between line breaks.
 */
#include "platform/text/HtmlTextWriter.h"

#include <charconv>
#include <cstdio>

#include "platform/base/HtmlEscape.h"

namespace platform {

namespace {

std::string number(double v) {
  // Without a precision, to_chars gives the shortest digits that read back to the same double:
  // 12.0 becomes "12".
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void openFormat(std::string& out, const TextFormat& f) {
  char color[8];
  // The mask limits the colour to six digits, so "#" and the terminator exactly fill the buffer.
  std::snprintf(color, sizeof color, "#%06X", f.color.value_or(0) & 0xFFFFFF);
  out += "<font face=\"" + HtmlTextWriter::escape(f.font.value_or("")) + "\" size=\"" +
         number(f.size.value_or(12)) + "\" color=\"" + color + "\">";
  if (f.bold.value_or(false)) out += "<b>";
  if (f.italic.value_or(false)) out += "<i>";
  if (f.underline.value_or(false)) out += "<u>";
}

void closeFormat(std::string& out, const TextFormat& f) {
  // Reverse of the order in openFormat, so the tags nest.
  if (f.underline.value_or(false)) out += "</u>";
  if (f.italic.value_or(false)) out += "</i>";
  if (f.bold.value_or(false)) out += "</b>";
  out += "</font>";
}

}  // namespace

std::string HtmlTextWriter::escape(std::string_view text) {
  return HtmlEscape::escape(text);
}

std::string HtmlTextWriter::write(const std::vector<TextParagraph>& paragraphs) {
  std::string out;
  for (const auto& p : paragraphs) {
    out += "<textformat leading=\"" + number(p.leading) + "\"><p align=\"" +
           TextFormat::alignName(p.align) + "\">";
    if (p.runs.empty()) {
      // An empty format keeps the height of an empty line.
      openFormat(out, p.format);
      closeFormat(out, p.format);
    }
    for (const auto& r : p.runs) {
      openFormat(out, r.format);
      size_t start = 0;
      // Goes one step past the end to flush what follows the last newline.
      for (size_t i = 0; i <= r.text.size(); ++i) {
        if (i < r.text.size() && r.text[i] != '\n') continue;
        out += escape(std::string_view(r.text).substr(start, i - start));
        if (i < r.text.size()) out += "<br/>";
        start = i + 1;
      }
      closeFormat(out, r.format);
    }
    // The parser only marks a pending break here, so the last paragraph gains no empty one after
    // it.
    out += "</p></textformat>";
  }
  return out;
}

}  // namespace platform
