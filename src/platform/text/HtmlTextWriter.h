#pragma once

#include <string>
#include <vector>

#include "platform/text/TextParagraph.h"

namespace platform {

// Writes paragraphs as the HTML that HtmlTextParser reads back to the same paragraphs: every
// run states its whole format, so the result does not depend on the field's default format.
class HtmlTextWriter {
 public:
  static std::string write(const std::vector<TextParagraph>& paragraphs);
  // Text with "&", "<", ">" and quotes as entities.
  static std::string escape(std::string_view text);
};

}  // namespace platform
