/*
 * Resamples a picture by weighted averages, first across and then down. areaTaps works out which
 * source pixels an output column or row covers and by how much; horizontal applies the column
 * weights to one row, and downscale sums such rows with the row weights. Extra fraction bits are
 * carried between the passes, so rounding to 8 bits happens once, at the end.
 */
#include "platform/display/AreaFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

struct Taps {
  std::vector<int> first, count;
  std::vector<uint32_t> weight;  // 16.16, summing to 65536 per output
  int stride = 0;
};

Taps areaTaps(int src, int dst) {
  Taps t;
  const double f = double(src) / dst;
  t.stride = int(std::ceil(f)) + 1;
  t.first.resize(dst);
  t.count.resize(dst);
  t.weight.assign(size_t(dst) * t.stride, 0);
  for (int i = 0; i < dst; ++i) {
    // For 5 pixels to 2, f is 2.5: output 0 covers 0 to 2.5, so pixels 0, 1 and 2 weigh 26214,
    // 26214 and 13107. That is 65535, and the missing 1 goes to the first tap.
    double a = i * f, b = std::min<double>(src, (i + 1) * f);
    int s0 = int(a), s1 = std::min(src, int(std::ceil(b)));
    t.first[i] = s0;
    t.count[i] = std::min(t.stride, s1 - s0);
    uint32_t sum = 0;
    for (int k = 0; k < t.count[i]; ++k) {
      double cover = std::min<double>(s0 + k + 1, b) - std::max<double>(s0 + k, a);
      uint32_t w = uint32_t(cover / (b - a) * 65536 + 0.5);
      t.weight[size_t(i) * t.stride + k] = w;
      sum += w;
    }
    // Rounding leftovers go to the largest tap so every output keeps full weight.
    if (t.count[i] > 0) t.weight[size_t(i) * t.stride] += 65536 - sum;
  }
  return t;
}

// One source row through the horizontal taps, into 16-bit-fraction channels.
void horizontal(const uint32_t* row, const Taps& hx, int tw, uint32_t* out) {
  for (int x = 0; x < tw; ++x) {
    uint64_t a = 0, r = 0, g = 0, b = 0;
    const uint32_t* w = hx.weight.data() + size_t(x) * hx.stride;
    const uint32_t* p = row + hx.first[x];
    for (int k = 0; k < hx.count[x]; ++k) {
      uint32_t v = p[k];
      a += uint64_t(v >> 24) * w[k];
      r += uint64_t((v >> 16) & 255) * w[k];
      g += uint64_t((v >> 8) & 255) * w[k];
      b += uint64_t(v & 255) * w[k];
    }
    // An 8-bit channel times a 16-bit weight has 16 fraction bits; dropping 8 leaves 65280 for a
    // full 255.
    out[4 * x] = uint32_t(a >> 8), out[4 * x + 1] = uint32_t(r >> 8);
    out[4 * x + 2] = uint32_t(g >> 8), out[4 * x + 3] = uint32_t(b >> 8);
  }
}

}  // namespace

void AreaFilter::downscale(const uint32_t* src, int sw, int sh, uint32_t* dst, int tw, int th) {
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
  Taps hx = areaTaps(sw, tw), vy = areaTaps(sh, th);
  // A ring of the source rows the current output row covers, each filtered horizontally once.
  const int ring = vy.stride + 1;
  std::vector<uint32_t> rows(size_t(ring) * tw * 4);
  std::vector<int> held(ring, -1);
  auto filtered = [&](int sy) -> const uint32_t* {
    // One output row uses at most stride consecutive source rows, fewer than the ring has slots,
    // so they cannot overwrite each other.
    uint32_t* slot = rows.data() + size_t(sy % ring) * tw * 4;
    if (held[sy % ring] != sy) {
      horizontal(src + size_t(sy) * sw, hx, tw, slot);
      held[sy % ring] = sy;
    }
    return slot;
  };
  std::vector<uint64_t> acc(size_t(tw) * 4);
  for (int y = 0; y < th; ++y) {
    const uint32_t* w = vy.weight.data() + size_t(y) * vy.stride;
    uint32_t* out = dst + size_t(y) * tw;
    std::fill(acc.begin(), acc.end(), 0);
    for (int k = 0; k < vy.count[y]; ++k) {
      const uint32_t* m = filtered(vy.first[y] + k);
      for (int i = 0; i < tw * 4; ++i) acc[i] += uint64_t(m[i]) * w[k];
    }
    for (int x = 0; x < tw; ++x) {
      auto v = [&](int ch) {
        // 24 fraction bits remain here, 8 from the first pass and 16 from the weight; adding half
        // rounds to nearest.
        return uint32_t(std::min<uint64_t>(255, (acc[4 * x + ch] + (1u << 23)) >> 24));
      };
      out[x] = (v(0) << 24) | (v(1) << 16) | (v(2) << 8) | v(3);
    }
  }
}

}  // namespace platform
