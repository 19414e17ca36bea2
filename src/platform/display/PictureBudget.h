#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class BitmapData;

// The decoded pixels of compressed pictures, counted against a number of bytes: beyond it the
// least recently used go back to their compressed form. Releasing pixels ends the pointers
// BitmapData::data() handed out, so it happens only here, through the budget's owner: the
// host keeps its budget to itself and trims between two frames, when no drawing holds one.
// Pictures are decoded, used and counted on any thread; trimming is the interface thread's.
class PictureBudget {
 public:
  explicit PictureBudget(size_t bytes = kDefaultBytes) : _bytes(bytes) {}
  PictureBudget(const PictureBudget&) = delete;
  PictureBudget& operator=(const PictureBudget&) = delete;

  size_t bytes() const { return _bytes; }
  // Releases the least recently used decoded pictures beyond the budget; returns the bytes
  // released.
  size_t trimBetweenFrames();

  // What every compressed picture holds decoded now.
  static size_t decodedBytes();
  static constexpr size_t kDefaultBytes = size_t(8) << 20;

 private:
  friend class BitmapData;
  // A use of a compressed picture, for the order of release.
  static uint64_t nextUse();
  // Its pixels decoded; gone again (released, written, disposed or destroyed).
  static void decoded(const BitmapData& picture);
  static void gone(const BitmapData& picture);

  size_t _bytes;
};

}  // namespace platform
