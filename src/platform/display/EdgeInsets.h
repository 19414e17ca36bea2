#pragma once

#include <sstream>
#include <string_view>

namespace platform {

// Widths of a picture's four edges in its own pixels: the corners and borders of a frame,
// which keep their own shape when the picture is stretched to fill a box (BitmapData::slices).
struct EdgeInsets {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  bool operator==(const EdgeInsets&) const = default;

  // "N" for all four, or "LEFT TOP RIGHT BOTTOM"; none for anything else or a negative width.
  static EdgeInsets parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    int v[4];
    int n = 0;
    while (n < 4 && in >> v[n]) ++n;
    if (!in.eof() && !(in >> std::ws).eof()) return {};
    if (n == 1) v[1] = v[2] = v[3] = v[0];
    else if (n != 4) return {};
    for (int i : v)
      if (i < 0) return {};
    return {v[0], v[1], v[2], v[3]};
  }
};

}  // namespace platform
