#pragma once

#include <string>

#include "platform/text/TextFormat.h"

namespace platform {

// A stretch of text in one format. "\n" in the text is a line break.
struct TextRun {
  std::string text;   // UTF-8
  TextFormat format;  // complete: every field set

  bool operator==(const TextRun&) const = default;
};

}  // namespace platform
