// The thumbnail file of the data folder: its index read, every entry's pixels decoded. An
// entry gives its stated size or nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/io/PictureCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("soltarin-fuzz-thumbnails-" + std::to_string(getpid()) + ".bin"))
          .string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  for (const auto& [name, entry] : platform::PictureCacheFile::load(path)) {
    if (entry.width <= 0 || entry.height <= 0 || !entry.pixels)
      fuzzsupport::broken("an entry of no size: " + name);
    std::vector<uint32_t> pixels = entry.pixels->decode();
    if (!pixels.empty() && pixels.size() != size_t(entry.width) * size_t(entry.height))
      fuzzsupport::broken("pixels of another size than stated: " + name);
  }
  std::filesystem::remove(path);
  return 0;
}
