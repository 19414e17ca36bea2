#pragma once

#include <cstdint>
#include <functional>

namespace larkmoss::tools {

class MathTools {
 public:
  // floor(r * (1 + high - low)) + low for a uniform r in [0, 1): for whole low <= high, every
  // whole number from low to high, both included, equally likely.
  static double randomNumber(double low = 0, double high = 1);

  // The uniform source in [0, 1) that randomNumber draws from.
  static double random();
  // Restarts the built-in generator from `seed` (tests, reproducible runs).
  static void seed(uint64_t seed);
  // Replaces the source; an empty function goes back to the built-in generator.
  static void setRandomSource(std::function<double()> source);
};

}  // namespace larkmoss::tools
