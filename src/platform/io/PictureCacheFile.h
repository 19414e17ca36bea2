#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/BitmapData.h"

namespace platform {

// Pictures derived from others (thumbnails of card faces), kept in one file between runs so a
// start-up need not decode their sources again. Each entry remembers the size and a content
// hash of the file it came from; an entry whose source changed is not used. A file that is
// missing, damaged or of another version reads as empty.
class PictureCacheFile {
 public:
  struct Entry {
    uint64_t sourceSize = 0;
    uint64_t sourceHash = 0;
    int width = 0;
    int height = 0;
    bool transparent = false;
    // Read: the stored pixels, read from the file only when decoded (the file stays open, so
    // a later save renamed over it does not change them). Saved: whatever gives the pixels,
    // decoded one entry at a time, so saving never holds more than one picture.
    std::shared_ptr<const PictureSource> pixels;
  };

  // When the pixels of an entry are checked against their hash: all of them while the file is
  // read (a damaged entry is left out), or each time an entry is decoded (a damaged one then
  // decodes to nothing), which reads no pixels up front.
  enum class Check { WhileReading, WhenDecoded };
  // Reads the index only; the pixels stay in the file.
  static std::map<std::string, Entry> load(const std::string& path,
                                           Check check = Check::WhileReading);
  // Written beside and renamed over, so a reader never sees half a file, and nameless until
  // done, so a process ended in the middle leaves none. Up to `threads` entries are decoded at
  // once on threads of their own; with 0 the calling thread decodes them. False on failure, or when `stop` is set while saving: the decodes under way are given
  // up then, so it returns within a few rows of a picture.
  static bool save(const std::string& path, const std::map<std::string, Entry>& entries,
                   const std::atomic<bool>* stop = nullptr, unsigned threads = 1);
  // The name a save gives its file before renaming it over `path`. While the save runs the
  // file has no name at all, unless the file system cannot make nameless files.
  static std::string temporaryPath(const std::string& path) { return path + ".tmp"; }

  // Stable across builds and machines, which the file needs, and fast enough to check a deck
  // of faces at every start.
  static uint64_t hash(std::string_view bytes);
};

}  // namespace platform
