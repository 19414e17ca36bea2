#pragma once

#include <cstdint>

namespace platform {

// Area-averaged reduction of a picture, for one-time high-quality downscales where bilinear
// sampling would alias and cairo's own good filter is far slower. Separable: each output
// column (then row) is a weighted sum of the source pixels its area covers. Works a few rows
// at a time, so it needs no buffer of the picture's size.
class AreaFilter {
 public:
  // Premultiplied ARGB32, rows without padding; `tw` <= `sw` and `th` <= `sh` give the true
  // area average, larger targets are a box-sampled stretch.
  static void downscale(const uint32_t* src, int sw, int sh, uint32_t* dst, int tw, int th);
};

}  // namespace platform
