#pragma once

namespace platform {

// Measures of one laid-out line, in the field's own units.
struct TextLineMetrics {
  double x = 0;        // left edge of the line's text in the field (the 2-unit gutter included)
  double width = 0;    // the line's text
  double height = 0;   // ascent + descent + leading
  double ascent = 0;   // baseline to the top of the line
  double descent = 0;  // baseline to the bottom of the line
  double leading = 0;  // space added below the line
};

}  // namespace platform
