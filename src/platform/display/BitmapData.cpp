#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include <atomic>

#include "platform/display/CairoCanvas.h"
#include "platform/display/Renderer.h"

namespace platform {

namespace {
std::atomic<uint64_t> changes{1};
}  // namespace

uint32_t BitmapData::premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (m((argb >> 16) & 255) << 16) | (m((argb >> 8) & 255) << 8) | m(argb & 255);
}

uint32_t BitmapData::unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (u((p >> 16) & 255) << 16) | (u((p >> 8) & 255) << 8) | u(p & 255);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : _width(std::max(0, width)), _height(std::max(0, height)), _transparent(transparent) {
  if (!_transparent) fillColor |= 0xFF000000u;
  _pixels.assign(size_t(_width) * _height, premultiply(fillColor));
}

BitmapData::BitmapData(int width, int height, bool transparent, std::vector<uint32_t> pixels)
    : _width(width), _height(height), _transparent(transparent), _pixels(std::move(pixels)) {
  _pixels.resize(size_t(_width) * _height);
  if (!_transparent)
    for (auto& p : _pixels) p |= 0xFF000000u;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  return unpremultiply(_pixels[size_t(y) * _width + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  if (!_transparent) argb |= 0xFF000000u;
  _pixels[size_t(y) * _width + x] = premultiply(argb);
  touch();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
  if (!_transparent) argb |= 0xFF000000u;
  uint32_t p = premultiply(argb);
  int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
  int x1 = std::min(_width, int(std::ceil(r.right()))),
      y1 = std::min(_height, int(std::ceil(r.bottom())));
  for (int y = y0; y < y1; ++y)
    std::fill(_pixels.begin() + size_t(y) * _width + x0, _pixels.begin() + size_t(y) * _width + x1,
              p);
  touch();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect,
                            Point destPoint) {
  int sx = int(std::floor(sourceRect.x)), sy = int(std::floor(sourceRect.y));
  int w = int(std::ceil(sourceRect.width)), h = int(std::ceil(sourceRect.height));
  int dx = int(std::floor(destPoint.x)), dy = int(std::floor(destPoint.y));
  // Clip against both pictures.
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  w = std::min({w, source._width - sx, _width - dx});
  h = std::min({h, source._height - sy, _height - dy});
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = source._pixels.data() + size_t(sy + y) * source._width + sx;
    uint32_t* d = _pixels.data() + size_t(dy + y) * _width + dx;
    if (_transparent) {
      std::copy(s, s + w, d);
    } else {
      for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
    }
  }
  touch();
}

void BitmapData::dispose() {
  _pixels.clear();
  _pixels.shrink_to_fit();
  _width = _height = 0;
  _disposed = true;
  touch();
}

void BitmapData::touch() {
  ++_version;
  changes.fetch_add(1, std::memory_order_relaxed);
}

uint64_t BitmapData::globalVersion() {
  return changes.load(std::memory_order_relaxed);
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, StageQuality quality,
                      bool smoothing) {
  if (_width == 0 || _height == 0) return;
  CairoCanvas canvas(_pixels.data(), _width, _height, quality, !_transparent);
  canvas.setForceSmoothing(smoothing);
  Renderer::render(source, canvas, matrix, false);
  canvas.flush();
  touch();
}

std::shared_ptr<BitmapData> BitmapData::rotated180() const {
  auto out = std::make_shared<BitmapData>(_width, _height, _transparent, 0);
  std::reverse_copy(_pixels.begin(), _pixels.end(), out->_pixels.begin());
  return out;
}

}  // namespace platform
