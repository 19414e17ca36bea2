/*
 * Times stretches of code and reduces lists of samples to single figures, with an empty list
 * giving 0; the functions that sort take their vector by value, so the caller's samples keep their
 * order.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The few figures every benchmark reports, in milliseconds.
namespace benchstats {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60;

inline double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// `p` from 0 to 1; 1 is the largest.
inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Ten samples at 0.95 give index 9, the last; at 1 the product is 10, one past the end, so the
  // index is capped.
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

inline double maximum(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline double sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

}  // namespace benchstats
