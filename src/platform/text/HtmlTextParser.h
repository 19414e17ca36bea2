#pragma once

#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"
#include "platform/text/TextParagraph.h"

namespace platform {

// Reads the HTML of text fields: `font` (face, size, color "#RRGGBB"), `textformat`
// (leading), `p` (align), `br`, `b`, `i`, `u`, the XML entities and numeric references.
// The markup is hand-written, so the reader never fails: unknown tags are skipped with their
// text kept, a closing tag closes whatever was opened after its opening tag, unclosed tags
// last to the end, and stray "<" or "&" are text.
//
// A `p` starts a paragraph and its end ends it; `br` and line-break characters break the line
// inside the paragraph. A `p` right after a line break takes that break's place, so
// "a<br><p>b</p>" is two lines, as "<p>a</p><p>b</p>" is.
class HtmlTextParser {
 public:
  // `base` (complete) is the format of text outside every tag. Never returns no paragraph.
  static std::vector<TextParagraph> parse(std::string_view html, const TextFormat& base);
  // Text without markup; "\n", "\r\n" and "\r" break lines.
  static std::vector<TextParagraph> plain(std::string_view text, const TextFormat& base);
};

}  // namespace platform
