#include "larkmoss/tools/MathTools.h"

#include <cmath>
#include <random>
#include <utility>

#include "larkmoss/tools/ServiceOwner.h"

namespace larkmoss::tools {

namespace {

// The run's random numbers: a source a test may set, else an engine seeded once per run.
struct RandomNumbers {
  std::mt19937_64 engine{std::random_device{}()};
  std::function<double()> source;
};

RandomNumbers& numbers() {
  return ServiceOwner::current().configuration().section<RandomNumbers>();
}

std::mt19937_64& generator() {
  return numbers().engine;
}

std::function<double()>& source() {
  return numbers().source;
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
