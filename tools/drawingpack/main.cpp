// drawingpack: rasterises the vector art of every layout below an assets folder, at the sizes
// the layouts draw it, into the pack the program reads instead of opening librsvg:
//   drawingpack --assets DIR --out FILE
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/base/RegularFile.h"
#include "platform/display/BitmapData.h"
#include "platform/host/Runtime.h"
#include "platform/io/DrawingPack.h"
#include "platform/io/LayoutLoader.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // The loaders and pictures below reach the platform's state, as in the program.
  platform::Runtime runtime;
  std::string assets, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--assets") assets = argv[i + 1];
    if (a == "--out") out = argv[i + 1];
  }
  if (assets.empty() || out.empty()) {
    std::fprintf(stderr, "usage: drawingpack --assets DIR --out FILE\n");
    return 2;
  }
  std::vector<fs::path> layouts;
  for (const auto& e : fs::recursive_directory_iterator(assets))
    if (e.is_regular_file() && e.path().extension() == ".lyt") layouts.push_back(e.path());
  std::sort(layouts.begin(), layouts.end());
  std::vector<platform::DrawingPack::Drawing> drawings;
  std::set<std::string> seen;
  for (const fs::path& layout : layouts) {
    std::string xml, error;
    if (platform::RegularFile::read(layout.string(), xml, error) !=
        platform::RegularFile::Status::Ok) {
      std::fprintf(stderr, "drawingpack: %s: %s\n", layout.c_str(), error.c_str());
      return 1;
    }
    auto found = platform::LayoutLoader::drawings(xml, layout.parent_path().string(), error);
    if (!error.empty()) {
      std::fprintf(stderr, "drawingpack: %s: %s\n", layout.c_str(), error.c_str());
      return 1;
    }
    for (const auto& picture : found) {
      std::string svg(picture->source()->compressed());
      const std::string key =
          svg + "@" + std::to_string(picture->width()) + "x" + std::to_string(picture->height());
      if (seen.insert(key).second) drawings.push_back({std::move(svg), picture});
    }
  }
  if (!platform::DrawingPack::write(out, drawings)) {
    std::fprintf(stderr, "drawingpack: cannot rasterise the drawings into %s (is librsvg there?)\n",
                 out.c_str());
    return 1;
  }
  // Installed data: readable by every user, as the rest of the assets.
  std::error_code ec;
  fs::permissions(out,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  ec);
  return ec ? 1 : 0;
}
