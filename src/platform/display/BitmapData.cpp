/*
 * Holds a picture's premultiplied pixels and decides when they come into being. A picture starts
 * with its own pixels, a compressed source or a pending drawing. Readers go through _ensure(),
 * which decodes or draws on demand; writers go through _own(), which also drops the source, so
 * that a later decode cannot undo the change. Writers end with touch(), which moves the picture's
 * version and the process-wide counter. PictureBudget is told when decoded pixels of a compressed
 * picture appear or go.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include <atomic>
#include <vector>

#include "platform/display/AreaFilter.h"

#include "platform/display/CairoCanvas.h"
#include "platform/display/DrawnPicture.h"
#include "platform/display/PictureBudget.h"
#include "platform/display/Renderer.h"
#include "platform/display/ScaledPicture.h"

namespace platform {

namespace {
// A counter of the process: any change to any picture moves it, so a cache can tell it is stale.
std::atomic<uint64_t> changes{1};
}  // namespace

uint32_t BitmapData::premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  // Rounds to the nearest value: a channel of 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
  auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (m((argb >> 16) & 255) << 16) | (m((argb >> 8) & 255) << 8) | m(argb & 255);
}

uint32_t BitmapData::unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  // Precision lost at low alpha does not come back: a channel of 100 at alpha 2 is stored as 1 and
  // read back as (255 + 1) / 2 = 128. The limit of 255 matters for a stored channel greater than
  // its alpha.
  auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (u((p >> 16) & 255) << 16) | (u((p >> 8) & 255) << 8) | u(p & 255);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : _width(std::max(0, width)), _height(std::max(0, height)), _transparent(transparent) {
  // Alpha is forced before premultiplying, or the colour would be darkened by an alpha the picture
  // ignores.
  if (!_transparent) fillColor |= 0xFF000000u;
  _pixels.assign(size_t(_width) * _height, premultiply(fillColor));
}

BitmapData::BitmapData(int width, int height, bool transparent, std::vector<uint32_t> pixels)
    : _width(width), _height(height), _transparent(transparent), _pixels(std::move(pixels)) {
  // A vector of another length is cut or padded with zeros, so indexing by width and height stays
  // in range. The sizes are taken as given here and must not be negative.
  _pixels.resize(size_t(_width) * _height);
  if (!_transparent)
    for (auto& p : _pixels) p |= 0xFF000000u;
}

BitmapData::BitmapData(int width, int height, bool transparent,
                       std::shared_ptr<const PictureSource> source)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _transparent(transparent),
      _source(std::move(source)) {}

BitmapData::BitmapData(int width, int height, bool transparent,
                       std::shared_ptr<const DrawnPicture> drawing)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _transparent(transparent),
      _drawing(std::move(drawing)) {}

BitmapData::~BitmapData() {
  // The budget counts only decoded pixels that came from a source, hence both conditions.
  if (_source && !_pixels.empty()) PictureBudget::gone(*this);
}

// Fills _pixels where a source or a drawing still stands in for them. It is const because readers
// see the same picture before and after. A drawing is used once and dropped, while a source stays
// and can be decoded again after a release.
void BitmapData::_ensure() const {
  if (!_source && !_drawing) return;
  // A file that no longer decodes draws as an empty picture, never as stray memory.
  auto checked = [this](std::vector<uint32_t> pixels) {
    if (pixels.size() != size_t(_width) * _height)
      pixels.assign(size_t(_width) * _height, _transparent ? 0u : 0xFF000000u);
    return pixels;
  };
  if (_drawing) {
    _pixels = checked(_drawing->draw());
    _drawing.reset();  // from now on an ordinary picture
    return;
  }
  // Bands of one frame read the same picture on several threads.
  std::atomic_ref<uint64_t>(_lastUse).store(PictureBudget::nextUse(), std::memory_order_relaxed);
  // Reached after the time of use was stored, so reading a picture that is already decoded also
  // counts as use.
  if (!_pixels.empty() || _width == 0 || _height == 0) return;
  const_cast<BitmapData*>(this)->adoptDecoded(checked(_source->decode()));
}

// Takes pixels decoded by _ensure() or by a worker. A result that comes late, when the picture has
// its pixels or has lost its source, is ignored, as is one of the wrong size. The version stays,
// since decoding does not change what the picture shows.
void BitmapData::adoptDecoded(std::vector<uint32_t> pixels) {
  if (!_source || !_pixels.empty() || pixels.size() != size_t(_width) * _height) return;
  _pixels = std::move(pixels);
  _lastUse = PictureBudget::nextUse();
  PictureBudget::decoded(*this);
}

// The version and the counter are moved by hand: touch() would call _own() and so draw at once,
// which is to wait until the pixels are needed.
void BitmapData::redrawFrom(std::shared_ptr<const DrawnPicture> drawing) {
  if (_source && !_pixels.empty()) PictureBudget::gone(*this);
  // Swapping with an empty vector gives the memory back, which clear() alone would not do.
  std::vector<uint32_t>().swap(_pixels);
  _source.reset();
  _drawing = std::move(drawing);
  ++_version;
  changes.fetch_add(1, std::memory_order_relaxed);
}

void BitmapData::_own() {
  if (!_source && !_drawing) return;
  // The pixels must exist before the source they are decoded from is dropped.
  _ensure();
  if (_source) PictureBudget::gone(*this);
  _source.reset();
}

uint32_t* BitmapData::data() {
  // Whoever writes through the pointer calls touch(), which makes the pixels this picture's own.
  _ensure();
  return _pixels.data();
}

const uint32_t* BitmapData::data() const {
  _ensure();
  return _pixels.data();
}

std::shared_ptr<BitmapData> BitmapData::downscaled(int width, int height) const {
  auto out = std::make_shared<BitmapData>(width, height, _transparent, 0u);
  if (_width == 0 || _height == 0 || width <= 0 || height <= 0) return out;
  // While the pixels are not decoded, a reduced copy from the source is tried first. A result of
  // another size, an empty one included, falls through to the full decode that data() brings
  // about.
  if (_source && _pixels.empty()) {
    std::vector<uint32_t> small = ScaledPicture::scale(*_source, _width, _height, width, height);
    if (small.size() == out->_pixels.size()) {
      out->_pixels = std::move(small);
      return out;
    }
  }
  AreaFilter::downscale(data(), _width, _height, out->_pixels.data(), width, height);
  return out;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  _ensure();
  return unpremultiply(_pixels[size_t(y) * _width + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  if (!_transparent) argb |= 0xFF000000u;
  // Must come before the write: a picture still compressed or undrawn has no pixels to index.
  _own();
  _pixels[size_t(y) * _width + x] = premultiply(argb);
  touch();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
  if (!_transparent) argb |= 0xFF000000u;
  uint32_t p = premultiply(argb);
  _own();
  // Rounds outwards to every pixel the rectangle touches: from 1.2 to 3.5 it covers columns 1, 2
  // and 3.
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
    // Cutting the source on the left moves the destination along with it: sx = -3, w = 10 and dx =
    // 0 become 0, 7 and 3.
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
    // The mirror case: columns left of the destination are skipped in the source, so sx only grows
    // and stays valid.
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
  _own();
  // The source is only read, so it keeps its compressed form. Its pixels must be there before the
  // row pointers are taken.
  source._ensure();
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = source._pixels.data() + size_t(sy + y) * source._width + sx;
    uint32_t* d = _pixels.data() + size_t(dy + y) * _width + dx;
    if (_transparent) {
      std::copy(s, s + w, d);
    } else {
      // Premultiplied colours with alpha forced to 255 look as if the source lay on black.
      for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
    }
  }
  touch();
}

void BitmapData::dispose() {
  if (_source && !_pixels.empty()) PictureBudget::gone(*this);
  _source.reset();
  _drawing.reset();
  _pixels.clear();
  _pixels.shrink_to_fit();
  // With a size of 0 x 0 the bounds checks turn away later reads and writes of pixels.
  _width = _height = 0;
  _disposed = true;
  touch();
}

void BitmapData::touch() {
  // For callers that wrote through data(): this drops the source, so the budget cannot release the
  // changed pixels.
  _own();
  ++_version;
  changes.fetch_add(1, std::memory_order_relaxed);
}

uint64_t BitmapData::globalVersion() {
  return changes.load(std::memory_order_relaxed);
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, StageQuality quality,
                      bool smoothing, double outputAspect) {
  if (_width == 0 || _height == 0) return;
  // Has to precede _pixels.data(), because decoding or drawing replaces the vector.
  _own();
  drawInto(_pixels.data(), _width, _height, !_transparent, source, matrix, quality, smoothing,
           outputAspect);
  touch();
}

void BitmapData::drawInto(uint32_t* pixels, int width, int height, bool opaque,
                          const DisplayObject& source, const Matrix& matrix, StageQuality quality,
                          bool smoothing, double outputAspect) {
  CairoCanvas canvas(pixels, width, height, quality, opaque);
  canvas.setForceSmoothing(smoothing);
  canvas.setOutputAspect(outputAspect);
  Renderer::render(source, canvas, matrix, false);
  // Finishes pending cairo drawing before the caller reads the pixels directly.
  canvas.flush();
}

std::shared_ptr<BitmapData> BitmapData::rotated180() const {
  auto out = std::make_shared<BitmapData>(_width, _height, _transparent, 0);
  _ensure();
  // Reversing the whole array turns the picture: in a 4 x 3 picture index 1 (column 1, row 0) goes
  // to index 10 (column 2, row 2).
  std::reverse_copy(_pixels.begin(), _pixels.end(), out->_pixels.begin());
  return out;
}

}  // namespace platform
