#pragma once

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
    std::shared_ptr<BitmapData> picture;
  };

  static std::map<std::string, Entry> load(const std::string& path);
  // Written beside and renamed over, so a reader never sees half a file. False on failure.
  static bool save(const std::string& path, const std::map<std::string, Entry>& entries);

  // 64-bit FNV-1a: stable across builds and machines, which the file needs.
  static uint64_t hash(std::string_view bytes);
};

}  // namespace platform
