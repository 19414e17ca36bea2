#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureBudget.h"
#include "platform/io/DrawingPack.h"
#include "platform/io/ImageDecoder.h"
#include "platform/io/LayoutLoader.h"

using namespace platform;

namespace {

const std::string kDot =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
    "<circle cx='5' cy='5' r='5' fill='#fff'/></svg>";
const std::string kLayout =
    "<layout><image name='art' src='art/dot.svg' width='40' height='20'/></layout>";

std::vector<uint32_t> pixelsOf(const BitmapData& b) {
  const uint32_t* p = b.data();
  return {p, p + size_t(b.width()) * b.height()};
}

// A folder holding art/dot.svg with `svg` in it.
void writeDot(const TempDir& folder, const std::string& svg) {
  std::filesystem::create_directories(folder.file("art"));
  folder.write("art/dot.svg", svg);
}

// The one drawing `layout` shows from `folder`, or null.
std::shared_ptr<BitmapData> drawingOf(const TempDir& folder, const std::string& layout) {
  std::string error;
  auto found = LayoutLoader::drawings(layout, folder.path(), error);
  EXPECT_EQ(found.size(), 1u) << error;
  return found.size() == 1 ? found[0] : nullptr;
}

}  // namespace

// A pack made for one folder's layout holds pixels of its own (a flat colour, unlike anything
// librsvg draws from the text), so what the layout shows says where its pixels came from.
TEST(DrawingPack, ALayoutDrawsFromThePackOnlyTheTextAndSizeItWasMadeFrom) {
  struct Case {
    const char* name;
    std::string svgOnDisk;  // the drawing's file when the layout is read
    std::string layout;
    bool damage;  // a pixel of the pack changed on the disk
    bool fromPack;
  };
  const std::string edited = kDot.substr(0, kDot.size() - 6) + "<rect width='2' height='2'/></svg>";
  const std::vector<Case> cases = {
      {"same text and size", kDot, kLayout, false, true},
      {"text edited since", edited, kLayout, false, false},
      {"another size", kDot,
       "<layout><image name='art' src='art/dot.svg' width='30' height='30'/></layout>", false,
       false},
      {"pixels damaged", kDot, kLayout, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    // The pack is made from the layout as it first was.
    writeDot(folder, kDot);
    auto made = drawingOf(folder, kLayout);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->source()->compressed(), kDot);
    // Small art is rasterised at twice the size the layout gives it.
    ASSERT_EQ(made->width(), 80);
    ASSERT_EQ(made->height(), 40);
    auto flat = BitmapData::create(80, 40, true, 0xFF336699);
    ASSERT_TRUE(DrawingPack::write(folder.file(DrawingPack::FILE), {{kDot, flat}}));
    if (c.damage) {
      std::string bytes = folder.read(DrawingPack::FILE);
      bytes[bytes.size() - 7] ^= 0x40;
      folder.write(DrawingPack::FILE, bytes);
    }

    writeDot(folder, c.svgOnDisk);
    auto shown = drawingOf(folder, c.layout);
    ASSERT_TRUE(shown);
    const std::vector<uint32_t> pixels = pixelsOf(*shown);
    auto drawn = ImageDecoder::decodeSvg(c.svgOnDisk, shown->width(), shown->height());
    ASSERT_TRUE(drawn);
    if (c.fromPack)
      EXPECT_EQ(pixels, pixelsOf(*flat));
    else
      EXPECT_EQ(pixels, pixelsOf(*drawn)) << "rasterised from the text, as without a pack";
  }
}

// Released with the other decoded pictures, a drawing from the pack reads the same pixels again.
TEST(DrawingPack, APackedDrawingReleasedAndDrawnAgainGivesTheSamePixels) {
  TempDir folder;
  writeDot(folder, kDot);
  auto made = drawingOf(folder, kLayout);
  ASSERT_TRUE(made);
  ASSERT_TRUE(DrawingPack::write(folder.file(DrawingPack::FILE), {{kDot, made}}));
  ASSERT_EQ(DrawingPack::of(folder.path())->size(), 1u);
  auto shown = drawingOf(folder, kLayout);
  ASSERT_TRUE(shown);
  const std::vector<uint32_t> first = pixelsOf(*shown);
  EXPECT_EQ(first, pixelsOf(*ImageDecoder::decodeSvg(kDot, 80, 40)));
  PictureBudget(0).trimBetweenFrames();
  EXPECT_FALSE(shown->decoded());
  EXPECT_EQ(pixelsOf(*shown), first);
}
