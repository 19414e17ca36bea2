#include "platform/display/PictureBudget.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

namespace {

// Compressed pictures whose pixels are decoded now, for the whole process: a picture outlives
// any one host. Decodes may happen on workers (thumbnails, a card about to open), so the list
// is locked.
struct Decoded {
  std::mutex lock;
  std::vector<const BitmapData*> pictures;
  size_t bytes = 0;
  std::atomic<uint64_t> clock{0};
};

Decoded& decodedPictures() {
  static Decoded d;
  return d;
}

size_t pictureBytes(const BitmapData& b) {
  return size_t(b.width()) * b.height() * 4;
}

}  // namespace

uint64_t PictureBudget::nextUse() {
  return ++decodedPictures().clock;
}

void PictureBudget::decoded(const BitmapData& picture) {
  auto& d = decodedPictures();
  std::lock_guard lock(d.lock);
  d.pictures.push_back(&picture);
  d.bytes += pictureBytes(picture);
}

void PictureBudget::gone(const BitmapData& picture) {
  auto& d = decodedPictures();
  std::lock_guard lock(d.lock);
  if (std::erase(d.pictures, &picture)) d.bytes -= pictureBytes(picture);
}

size_t PictureBudget::trimBetweenFrames() {
  auto& d = decodedPictures();
  std::lock_guard lock(d.lock);
  if (d.bytes <= _bytes) return 0;
  const size_t before = d.bytes;
  std::sort(d.pictures.begin(), d.pictures.end(),
            [](const BitmapData* a, const BitmapData* b) { return a->_lastUse < b->_lastUse; });
  size_t released = 0;
  for (const BitmapData* p : d.pictures) {
    if (d.bytes <= _bytes) break;
    d.bytes -= pictureBytes(*p);
    std::vector<uint32_t>().swap(p->_pixels);  // assigning {} would keep the capacity
    ++released;
  }
  d.pictures.erase(d.pictures.begin(), d.pictures.begin() + long(released));
  return before - d.bytes;
}

size_t PictureBudget::decodedBytes() {
  auto& d = decodedPictures();
  std::lock_guard lock(d.lock);
  return d.bytes;
}

}  // namespace platform
