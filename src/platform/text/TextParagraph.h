#pragma once

#include <string>
#include <vector>

#include "platform/text/TextFormat.h"
#include "platform/text/TextRun.h"

namespace platform {

// One paragraph of a text field: laid out on its own, with one alignment and one leading.
struct TextParagraph {
  TextFormat::Align align = TextFormat::Align::Left;
  double leading = 0;
  // Character format of the paragraph where it has no run (an empty line keeps its height).
  TextFormat format = TextFormat::defaults();
  std::vector<TextRun> runs;

  bool empty() const { return runs.empty(); }
  std::string text() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
  }
  bool operator==(const TextParagraph&) const = default;
};

}  // namespace platform
