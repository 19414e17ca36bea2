/*
 * A pair of double coordinates, compared exactly, with no tolerance.
 */
#pragma once

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace platform
