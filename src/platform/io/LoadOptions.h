#pragma once

#include <cstdint>

namespace platform {

// Options a decoder may use. An SVG is rasterised at width x height; with one of them 0 the
// other follows the drawing's proportions; with both 0 at the drawing's own size.
struct LoadOptions {
  int width = 0;
  int height = 0;
  // A file larger than this fails to load (0: RegularFile::DEFAULT_MAX_BYTES).
  uint64_t maxBytes = 0;
};

}  // namespace platform
