#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

// Drawings rasterised once, at build time, at the sizes the layouts of an assets folder draw
// them: a run finds their pixels here and need not open the SVG renderer (nor map it and the
// libraries it brings) for them. One file in the assets folder; an entry is used only for the
// very drawing text and size it was made from, and one whose pixels are damaged reads as none,
// so the drawing is rasterised as if the entry were not there.
class DrawingPack {
 public:
  static constexpr const char* FILE = "Drawings.bin";

  // The pack of `assetsFolder`, its index read once on first use from any thread; an empty pack
  // for a folder without one (or with a damaged one), and for built-in layouts (no folder).
  // Packs are installed data: one that was read is not read again.
  static std::shared_ptr<const DrawingPack> of(const std::string& assetsFolder);

  // The stored pixels of `svg` rasterised at width x height, or null.
  std::shared_ptr<const PictureSource> find(std::string_view svg, int width, int height) const;
  size_t size() const { return _entries.size(); }

  // A drawing to store: its text and the picture that rasterises it at its size.
  struct Drawing {
    std::string svg;
    std::shared_ptr<const BitmapData> picture;
  };
  // Writes the pack of these drawings (each text and size once) to `path`. False on failure.
  static bool write(const std::string& path, const std::vector<Drawing>& drawings);

 private:
  struct Stored {
    uint64_t sourceSize, sourceHash;
    int width, height;
    std::shared_ptr<const PictureSource> pixels;
  };
  static std::string _name(std::string_view svg, int width, int height);
  std::vector<std::pair<std::string, Stored>> _entries;  // sorted by name
};

}  // namespace platform
