#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

// A smaller copy of a compressed picture (a card face's thumbnail), made from it only when its
// pixels are first needed. A copy stored earlier (a file of a previous run) is read instead
// when one is given; should that read fail, the copy is made from the original again.
class ScaledPicture : public PictureSource {
 public:
  // `original` is `originalWidth` x `originalHeight`; the copy is `width` x `height`.
  ScaledPicture(std::shared_ptr<const PictureSource> original, int originalWidth,
                int originalHeight, int width, int height);

  // Made from the compressed form when the source can, so no full-size intermediate exists.
  static std::vector<uint32_t> scale(const PictureSource& original, int originalWidth,
                                     int originalHeight, int width, int height,
                                     const std::atomic<bool>* stop = nullptr);

  // Thread-safe: the copy may be stored while a worker decodes.
  void keepStoredCopy(std::shared_ptr<const PictureSource> stored);
  bool hasStoredCopy() const;

  std::vector<uint32_t> decode() const override;
  std::vector<uint32_t> decodeUnlessStopped(const std::atomic<bool>& stop) const override;
  std::string_view compressed() const override { return _original->compressed(); }

 private:
  std::shared_ptr<const PictureSource> _original;
  int _originalWidth, _originalHeight, _width, _height;
  mutable std::mutex _lock;
  std::shared_ptr<const PictureSource> _stored;
};

}  // namespace platform
