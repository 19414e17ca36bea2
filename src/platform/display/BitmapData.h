#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

namespace platform {

class DisplayObject;

enum class StageQuality { Low, Medium, High };

// Pixels shared by any number of Bitmaps: ARGB32, premultiplied alpha, rows of width*4 bytes
// (the layout cairo's image surfaces use, so the canvas can draw from it without a copy).
// An opaque BitmapData ignores alpha when written and always reads as fully opaque.
class BitmapData {
 public:
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  // Takes over decoded pixels (premultiplied ARGB32, width*height entries).
  BitmapData(int width, int height, bool transparent, std::vector<uint32_t> pixels);

  static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                            uint32_t fillColor = 0xFFFFFFFF) {
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
  }

  int width() const { return _width; }
  int height() const { return _height; }
  bool transparent() const { return _transparent; }
  Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }
  bool disposed() const { return _disposed; }

  // 0xAARRGGBB to the stored form, where colour channels are scaled by alpha, and back.
  static uint32_t premultiply(uint32_t argb);
  static uint32_t unpremultiply(uint32_t pixel);

  // Unpremultiplied 0xAARRGGBB.
  uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, uint32_t argb);
  // `argb` is unpremultiplied; the rectangle is clipped to the picture.
  void fillRect(const Rectangle& r, uint32_t argb);
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point destPoint);
  // Draws `source` in its own coordinate space (its own transform and alpha are not applied)
  // through `matrix`. Quality Medium/High downscales pictures with an area filter.
  void draw(const DisplayObject& source, const Matrix& matrix = {},
            StageQuality quality = StageQuality::High, bool smoothing = true);
  // Releases the pixels; the object then reads as 0 x 0.
  void dispose();

  // A new picture of the same size, flipped both ways (turned half a circle).
  std::shared_ptr<BitmapData> rotated180() const;

  uint32_t* data() { return _pixels.data(); }
  const uint32_t* data() const { return _pixels.data(); }
  int stride() const { return _width * 4; }
  // Bumped on every change of the pixels, so drawers can keep derived copies.
  uint64_t version() const { return _version; }
  void touch();
  // Bumped by a change of any picture: a stage showing pictures redraws when it moves.
  static uint64_t globalVersion();

 private:
  int _width;
  int _height;
  bool _transparent;
  bool _disposed = false;
  uint64_t _version = 1;
  std::vector<uint32_t> _pixels;
};

}  // namespace platform
