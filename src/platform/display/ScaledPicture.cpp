/*
 * Produces the pixels of a reduced picture on demand and keeps none of them. decode goes through
 * decodeUnlessStopped, which tries the stored copy first and otherwise calls scale on the
 * original. _lock guards only the _stored pointer; the other fields are set once in the
 * constructor. An empty vector means failure or a stop.
 */
#include "platform/display/ScaledPicture.h"

#include "platform/display/AreaFilter.h"

namespace platform {

ScaledPicture::ScaledPicture(std::shared_ptr<const PictureSource> original, int originalWidth,
                             int originalHeight, int width, int height)
    : _original(std::move(original)),
      _originalWidth(originalWidth),
      _originalHeight(originalHeight),
      _width(width),
      _height(height) {}

std::vector<uint32_t> ScaledPicture::scale(const PictureSource& original, int originalWidth,
                                           int originalHeight, int width, int height,
                                           const std::atomic<bool>* stop) {
  if (width <= 0 || height <= 0 || originalWidth <= 0 || originalHeight <= 0) return {};
  std::vector<uint32_t> out(size_t(width) * height);
  // Passed as the wanted size and read back as the size decoded, so width and height stay intact
  // for the output.
  int w = width, h = height;
  std::vector<uint32_t> small = original.decodeAtLeast(w, h, stop);
  // Checked before the fallback, or a stopped call would go on to a full decode.
  if (stop && *stop) return {};
  if (!small.empty() && small.size() == size_t(w) * h) {
    AreaFilter::downscale(small.data(), w, h, out.data(), width, height);
    return out;
  }
  std::vector<uint32_t> full = original.decode();
  if (full.size() != size_t(originalWidth) * originalHeight) return {};
  AreaFilter::downscale(full.data(), originalWidth, originalHeight, out.data(), width, height);
  return out;
}

void ScaledPicture::keepStoredCopy(std::shared_ptr<const PictureSource> stored) {
  std::lock_guard lock(_lock);
  _stored = std::move(stored);
}

bool ScaledPicture::hasStoredCopy() const {
  std::lock_guard lock(_lock);
  return _stored != nullptr;
}

std::vector<uint32_t> ScaledPicture::decode() const {
  static const std::atomic<bool> never{false};
  return decodeUnlessStopped(never);
}

std::vector<uint32_t> ScaledPicture::decodeUnlessStopped(const std::atomic<bool>& stop) const {
  std::shared_ptr<const PictureSource> stored;
  {
    // Held just to copy the pointer: the shared_ptr keeps the source alive while it decodes
    // unlocked, so keepStoredCopy need not wait.
    std::lock_guard lock(_lock);
    stored = _stored;
  }
  if (stored) {
    std::vector<uint32_t> pixels = stored->decode();
    if (pixels.size() == size_t(_width) * _height) return pixels;
  }
  return scale(*_original, _originalWidth, _originalHeight, _width, _height, &stop);
}

}  // namespace platform
