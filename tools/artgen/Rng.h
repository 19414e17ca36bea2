#pragma once

#include <cstdint>

namespace artgen {

// Small seeded generator (splitmix64): the same seed gives the same pictures on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}

  uint64_t next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t _state;
};

}  // namespace artgen
