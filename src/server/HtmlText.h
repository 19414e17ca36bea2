#pragma once

#include <string>
#include <string_view>

namespace server {

// Text that goes into the server's pages and e-mails.
class HtmlText {
 public:
  // The five characters that matter in HTML text and attribute values, as entities.
  static std::string escape(std::string_view text);
  // escape(), with each "\n" as <br>: a topic as the user typed it.
  static std::string escapeLines(std::string_view text);
  // The deck's text-field markup as web HTML: line breaks, italics, bold and underlines are
  // kept, fonts, sizes and paragraph alignment dropped (the page sets its own), entities
  // kept, anything else escaped. Inline tags left open are closed.
  static std::string fromDeckMarkup(std::string_view markup);
  // The deck's markup without any tag, for plain-text mail and page metadata; <br> becomes
  // `lineBreak` and the entities are decoded.
  static std::string plainFromDeckMarkup(std::string_view markup,
                                         std::string_view lineBreak = "\n");
};

}  // namespace server
