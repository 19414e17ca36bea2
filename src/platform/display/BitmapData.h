#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/EdgeInsets.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

namespace platform {

class DisplayObject;
class DrawnPicture;

// Where the pixels of a picture kept compressed come from: decoded from its own immutable
// bytes, so on any thread (workers ahead of need, the thumbnails' thread) and again whenever
// its pixels were released. A picture that can only be made on the interface thread is a
// DrawnPicture, which is no PictureSource: nothing that decodes elsewhere can be given one.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The whole picture, premultiplied, width * height entries; empty when it cannot be decoded.
  virtual std::vector<uint32_t> decode() const = 0;
  // As decode(), given up (empty) soon after `stop` is set, for work nobody may wait for.
  virtual std::vector<uint32_t> decodeUnlessStopped(const std::atomic<bool>& stop) const {
    return stop ? std::vector<uint32_t>() : decode();
  }
  // A smaller copy straight from the compressed form, at least `width` x `height` and cheaper
  // than a full decode; empty when the source cannot (the caller then scales the full pixels)
  // or when `stop` is set meanwhile.
  virtual std::vector<uint32_t> decodeAtLeast(int& width, int& height,
                                              const std::atomic<bool>* stop = nullptr) const {
    return {};
  }
  // The compressed form itself, so derived copies can be checked against it.
  virtual std::string_view compressed() const = 0;
  // Where the compressed form is mapped from a file, its pages leave the process's memory until
  // it is read again: for a caller done reading compressed() for now.
  virtual void releaseCompressedPages() const {}
};

enum class StageQuality { Low, Medium, High };

// Pixels shared by any number of Bitmaps: ARGB32, premultiplied alpha, rows of width*4 bytes
// (the layout cairo's image surfaces use, so the canvas can draw from it without a copy).
// An opaque BitmapData ignores alpha when written and always reads as fully opaque.
class BitmapData {
 public:
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  // Takes over decoded pixels (premultiplied ARGB32, width*height entries).
  BitmapData(int width, int height, bool transparent, std::vector<uint32_t> pixels);

  // Kept compressed: decoded the first time its pixels are needed, and released again when
  // the decoded-picture budget is exceeded and it has not been used for a while. Callers see
  // the same picture either way.
  BitmapData(int width, int height, bool transparent, std::shared_ptr<const PictureSource> source);
  // Drawn on the interface thread the first time its pixels are needed, then kept.
  BitmapData(int width, int height, bool transparent, std::shared_ptr<const DrawnPicture> drawing);
  ~BitmapData();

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
  // `outputAspect`: how much taller than wide the screen will show the picture's pixels (the
  // stage's y:x stretch for a picture the stage shows stretched), so that text and shapes drawn
  // into it keep their own proportions there.
  void draw(const DisplayObject& source, const Matrix& matrix = {},
            StageQuality quality = StageQuality::High, bool smoothing = true,
            double outputAspect = 1);
  // The same into any pixels of that layout (`opaque` ones ignore alpha).
  static void drawInto(uint32_t* pixels, int width, int height, bool opaque,
                       const DisplayObject& source, const Matrix& matrix, StageQuality quality,
                       bool smoothing, double outputAspect = 1);
  // Releases the pixels; the object then reads as 0 x 0.
  void dispose();

  // A new picture of the same size, flipped both ways (turned half a circle).
  std::shared_ptr<BitmapData> rotated180() const;

  // A picture kept compressed is decoded here. The pointer stays valid until the host's
  // PictureBudget next trims, between two frames.
  uint32_t* data();
  const uint32_t* data() const;
  int stride() const { return _width * 4; }
  // Bumped on every change of the pixels, so drawers can keep derived copies.
  uint64_t version() const { return _version; }
  void touch();
  // Bumped by a change of any picture: a stage showing pictures redraws when it moves.
  static uint64_t globalVersion();

  // Compressed pictures: their source (null for pictures that own their pixels or are drawn),
  // whether their pixels are decoded now, and a decode done elsewhere (on a worker) handed in.
  const std::shared_ptr<const PictureSource>& source() const { return _source; }
  // A frame's edges (corners, borders) that keep their own shape when the picture is drawn
  // stretched: they show at one scale on both axes and the middle stretches (Bitmap).
  const EdgeInsets& slices() const { return _slices; }
  void setSlices(const EdgeInsets& s) { _slices = s; }
  bool decoded() const { return !_pixels.empty() || _width == 0 || _height == 0; }
  void adoptDecoded(std::vector<uint32_t> pixels);
  // The pixels become `drawing`'s, drawn when next needed (a picture of the same size): the
  // same object shows new content without drawing it now.
  void redrawFrom(std::shared_ptr<const DrawnPicture> drawing);
  // A copy of exactly `width` x `height`, downscaled with an area filter; from the compressed
  // form when the source can, so no full-size intermediate is made.
  std::shared_ptr<BitmapData> downscaled(int width, int height) const;

 private:
  // Counts the decoded pixels of compressed pictures and alone releases them.
  friend class PictureBudget;

  int _width;
  int _height;
  bool _transparent;
  bool _disposed = false;
  uint64_t _version = 1;
  void _ensure() const;
  // Writing makes the picture its own: it leaves the compressed ones.
  void _own();

  mutable std::vector<uint32_t> _pixels;
  std::shared_ptr<const PictureSource> _source;
  // Not drawn yet; interface thread only.
  mutable std::shared_ptr<const DrawnPicture> _drawing;
  EdgeInsets _slices;
  mutable uint64_t _lastUse = 0;
};

}  // namespace platform
