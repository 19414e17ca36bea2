/*
 * Holds a display object and drawing settings, and renders them into a fresh pixel buffer on each
 * draw() call; the shared pointer keeps the object alive until then.
 */
#include "platform/display/DrawnPicture.h"

#include "platform/display/DisplayObject.h"

namespace platform {

DrawnPicture::DrawnPicture(std::shared_ptr<const DisplayObject> source, int width, int height,
                           StageQuality quality, bool smoothing, bool opaque, AspectSource aspect)
    : _source(std::move(source)),
      _width(width),
      _height(height),
      _quality(quality),
      _smoothing(smoothing),
      _opaque(opaque),
      _aspect(std::move(aspect)) {}

std::vector<uint32_t> DrawnPicture::draw() const {
  // Widened to size_t before multiplying, so a large area doesn't overflow int.
  std::vector<uint32_t> pixels(size_t(_width) * _height, _opaque ? 0xFF000000u : 0u);
  // Without a source the plain starting fill is returned.
  if (!_source || pixels.empty()) return pixels;
  BitmapData::drawInto(pixels.data(), _width, _height, _opaque, *_source, {}, _quality, _smoothing,
                       _aspect ? _aspect() : 1);
  return pixels;
}

}  // namespace platform
