#include "platform/io/DrawingPack.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/io/PictureCacheFile.h"

namespace platform {

namespace {

// Gives a drawing's pixels for the file: rasterised once, when the file is written.
class Rasterised : public PictureSource {
 public:
  explicit Rasterised(std::shared_ptr<const BitmapData> picture) : _picture(std::move(picture)) {}
  std::vector<uint32_t> decode() const override {
    const uint32_t* p = _picture->data();
    return p ? std::vector<uint32_t>(p, p + size_t(_picture->width()) * _picture->height())
             : std::vector<uint32_t>();
  }
  std::string_view compressed() const override { return {}; }

 private:
  std::shared_ptr<const BitmapData> _picture;
};

}  // namespace

std::string DrawingPack::_name(std::string_view svg, int width, int height) {
  char name[64];
  std::snprintf(name, sizeof name, "%016" PRIx64 "@%dx%d", PictureCacheFile::hash(svg), width,
                height);
  return name;
}

std::shared_ptr<const DrawingPack> DrawingPack::of(const std::string& assetsFolder) {
  // Read-only data of the installation, the same for every runtime of the process.
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const DrawingPack>> packs;
  std::lock_guard guard(lock);
  if (auto it = packs.find(assetsFolder); it != packs.end()) return it->second;
  auto made = std::make_shared<DrawingPack>();
  if (assetsFolder.empty()) return made;
  // Nothing is read but the index: an entry's pixels are read, and checked, when drawn.
  for (auto& [name, e] :
       PictureCacheFile::load(assetsFolder + "/" + FILE, PictureCacheFile::Check::WhenDecoded))
    made->_entries.push_back(
        {name, Stored{e.sourceSize, e.sourceHash, e.width, e.height, std::move(e.pixels)}});
  // A folder without one is looked at again next time (a pack written meanwhile is found).
  if (!made->_entries.empty()) packs[assetsFolder] = made;
  return made;
}

std::shared_ptr<const PictureSource> DrawingPack::find(std::string_view svg, int width,
                                                       int height) const {
  if (_entries.empty()) return nullptr;
  const std::string name = _name(svg, width, height);
  auto it = std::lower_bound(_entries.begin(), _entries.end(), name,
                             [](const auto& e, const std::string& n) { return e.first < n; });
  if (it == _entries.end() || it->first != name) return nullptr;
  const Stored& s = it->second;
  // The name holds a hash of the text: the text's own size and hash must match as well.
  if (s.sourceSize != svg.size() || s.sourceHash != PictureCacheFile::hash(svg) ||
      s.width != width || s.height != height)
    return nullptr;
  return s.pixels;
}

bool DrawingPack::write(const std::string& path, const std::vector<Drawing>& drawings) {
  std::map<std::string, PictureCacheFile::Entry> entries;
  for (const Drawing& d : drawings) {
    if (!d.picture || d.picture->width() <= 0 || d.picture->height() <= 0) return false;
    PictureCacheFile::Entry e;
    e.sourceSize = d.svg.size();
    e.sourceHash = PictureCacheFile::hash(d.svg);
    e.width = d.picture->width();
    e.height = d.picture->height();
    e.transparent = true;
    e.pixels = std::make_shared<Rasterised>(d.picture);
    entries.emplace(_name(d.svg, e.width, e.height), std::move(e));
  }
  return PictureCacheFile::save(path, entries);
}

}  // namespace platform
