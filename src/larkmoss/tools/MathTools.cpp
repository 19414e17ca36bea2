#include "larkmoss/tools/MathTools.h"

#include <cmath>
#include <random>
#include <utility>

namespace larkmoss::tools {

namespace {

std::mt19937_64& generator() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

std::function<double()>& source() {
  static std::function<double()> fn;
  return fn;
}

// 53 random bits scaled by 2^-53: exactly representable, so never 1 (unlike
// std::uniform_real_distribution, which may round up to its upper bound).
double fromGenerator() {
  return double(generator()() >> 11) * 0x1.0p-53;
}

}  // namespace

double MathTools::randomNumber(double low, double high) {
  return std::floor(random() * (1 + high - low)) + low;
}

double MathTools::random() {
  return source() ? source()() : fromGenerator();
}

void MathTools::seed(uint64_t seed) {
  generator().seed(seed);
}

void MathTools::setRandomSource(std::function<double()> fn) {
  source() = std::move(fn);
}

}  // namespace larkmoss::tools
