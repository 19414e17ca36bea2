#pragma once

// Tells how the cost of a piece of work grows with its input, from the processor time of this
// thread (not the wall clock, so other programs on the machine matter little): the ratio of the
// cost at two sizes. Linear work on an input 16 times larger costs about 16 times more,
// quadratic work about 256 times.

#include <time.h>

#include <algorithm>
#include <functional>

namespace testsupport {

inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The least time of `runs` runs of `work`.
inline double leastSeconds(const std::function<void()>& work, int runs = 3) {
  double least = 1e30;
  for (int i = 0; i < runs; ++i) {
    double start = threadSeconds();
    work();
    least = std::min(least, threadSeconds() - start);
  }
  return least;
}

// Cost of `work(large)` over the cost of `work(small)`.
inline double growth(const std::function<void(int)>& work, int small, int large) {
  double a = leastSeconds([&] { work(small); }, 5);
  double b = leastSeconds([&] { work(large); });
  return b / std::max(a, 1e-6);
}

}  // namespace testsupport
