/*
 * Feeds ImageDecoder with pictures from ImageFixtures, with damaged copies of them and with small
 * SVG texts. Good input must give the right size and pixels; bad input must give a null bitmap,
 * with a reason where an error string is passed. Raster sizes are tested through headers that
 * claim huge pictures, and SVG sizes through units, viewBox and requested dimensions, for drawings
 * rasterised at once and for those drawn later.
 */
#include <gtest/gtest.h>

#include <random>

#include "ImageFixtures.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"

using namespace platform;

namespace {

// A chunk is its length, type, data and CRC. The length counts the data alone, while the CRC
// covers type and data, so "IEND" with no data has length 0 but still a CRC of its name. A correct
// CRC matters: the header must be refused for its size, not for a bad checksum.
std::string pngChunk(const std::string& type, const std::string& data) {
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  return be32(uint32_t(data.size())) + type + data + be32(ImageFixtures::crc32(type + data));
}

}  // namespace

TEST(ImageDecoder, DecodesPixelsOfBothFormats) {
  auto png = ImageDecoder::decode(ImageFixtures::png(5, 3, true));
  ASSERT_TRUE(png);
  EXPECT_TRUE(png->transparent());
  // Stored premultiplied, as cairo draws it.
  auto premultiplied = [](uint32_t argb) {
    uint32_t a = argb >> 24;
    // Adding 127 rounds to the nearest value: 0x80 at alpha 0x40 gives (128 * 64 + 127) / 255 =
    // 32.
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | m((argb >> 16) & 255) << 16 | m((argb >> 8) & 255) << 8 | m(argb & 255);
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(png->data()[y * 5 + x], premultiplied(ImageFixtures::pixel(x, y, true)))
          << x << "," << y;
  // getPixel32 returns the colour unpremultiplied. This pixel has alpha 0xFF, so the way there and
  // back loses nothing.
  EXPECT_EQ(png->getPixel32(0, 0), ImageFixtures::pixel(0, 0, true));

  auto jpeg = ImageDecoder::decode(ImageFixtures::jpeg(8, 8));
  ASSERT_TRUE(jpeg);
  EXPECT_FALSE(jpeg->transparent());
  uint32_t p = jpeg->getPixel32(3, 4), want = ImageFixtures::pixel(3, 4, false);
  EXPECT_EQ(p >> 24, 0xFFu);
  for (int shift : {16, 8, 0})  // lossy: close, not equal
    EXPECT_NEAR(int((p >> shift) & 255), int((want >> shift) & 255), 12) << shift;
}

TEST(ImageDecoder, BrokenDataIsRefusedNeverCrashes) {
  const std::string jpeg = ImageFixtures::jpeg(32, 24);
  const std::string png = ImageFixtures::png(32, 24, true);
  struct Case {
    const char* what;
    std::string data;
  };
  // The cuts fall at different stages of decoding. The last two bytes of a JPEG are its end
  // marker; the last 14 of a PNG are the 12-byte IEND chunk and two bytes of what precedes it.
  std::vector<Case> cases = {
      {"empty", ""},
      {"garbage", "this is not a picture at all"},
      {"jpeg signature only", jpeg.substr(0, 3)},
      {"jpeg headers only", jpeg.substr(0, 200)},
      {"jpeg half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2)},
      {"png signature only", png.substr(0, 8)},
      {"png half", png.substr(0, png.size() / 2)},
      {"png cut inside its image data", png.substr(0, png.size() - 14)},
      {"png signature then garbage", png.substr(0, 8) + std::string(64, '\x7f')},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(ImageDecoder::decode(c.data, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The decoders for one format do not fall back on another, even when the data is a valid
  // picture.
  EXPECT_EQ(ImageDecoder::decodeJpeg(png), nullptr);
  EXPECT_EQ(ImageDecoder::decodePng(jpeg), nullptr);
}

TEST(ImageDecoder, MutatedFilesDecodeOrFailButStaySafe) {
  // A fixed seed makes the generator repeat the same sequence, so a failing round can be
  // reproduced.
  std::mt19937 random(20150307);
  for (const std::string& original :
       {ImageFixtures::jpeg(24, 16), ImageFixtures::png(24, 16, true)}) {
    for (int round = 0; round < 150; ++round) {
      std::string data = original;
      int flips = 1 + int(random() % 8);
      // Overwrites one to eight bytes at random places; the same place may be hit twice.
      for (int i = 0; i < flips; ++i) data[random() % data.size()] = char(random());
      // About a third of the rounds also lose their tail. The new length runs from 0 to one less
      // than the old, so empty data can occur.
      if (random() % 3 == 0) data.resize(random() % data.size());
      auto bitmap = ImageDecoder::decode(data);
      // Either result is accepted, since a changed byte may do no harm, but a bitmap that is
      // returned must have a real size.
      if (bitmap) {
        EXPECT_GT(bitmap->width(), 0);
        EXPECT_GT(bitmap->height(), 0);
      }
    }
  }
}

TEST(ImageDecoder, HugeDeclaredSizesAreRefusedBeforeAllocating) {
  // A PNG header claiming 100000 x 100000 pixels.
  std::string ihdr = {0, 1, char(0x86), char(0xA0), 0, 1, char(0x86), char(0xA0), 8, 6, 0, 0, 0};
  // The size bytes 00 01 86 A0 are 100000. At four bytes a pixel, the full picture would need 40
  // billion bytes. The lengths passed to std::string keep the zero bytes of the tiny, valid but
  // empty compressed stream.
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
                    pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
                    pngChunk("IEND", "");
  std::string error;
  EXPECT_EQ(ImageDecoder::decodePng(png, &error), nullptr);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  // A JPEG whose frame header says 60000 x 60000.
  std::string jpeg = ImageFixtures::jpeg(8, 8);
  // FF C0 opens the baseline frame header. After the marker come two bytes of length and one of
  // precision, so height starts at offset 5 and width at 7; EA 60 is 60000.
  size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  for (size_t i : {sof + 5, sof + 7}) {
    jpeg[i] = char(0xEA);
    jpeg[i + 1] = char(0x60);
  }
  EXPECT_EQ(ImageDecoder::decodeJpeg(jpeg, &error), nullptr);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(ImageDecoder, SvgSizes) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
      "<rect width='30' height='10' fill='#0000ff' fill-opacity='0.5'/></svg>";
  struct Case {
    int width, height, wantWidth, wantHeight;
  };
  // Zero means the side is not given and follows from the other: 60 wide doubles 30 x 20 to 60 x
  // 40, and 10 high halves it to 15 x 10. With both given, 50 x 50 is taken as it stands,
  // proportions or not.
  for (Case c :
       {Case{0, 0, 30, 20}, Case{60, 0, 60, 40}, Case{0, 10, 15, 10}, Case{50, 50, 50, 50}}) {
    auto bitmap = ImageDecoder::decodeSvg(svg, c.width, c.height);
    ASSERT_TRUE(bitmap) << c.width << "x" << c.height;
    EXPECT_TRUE(bitmap->transparent());
    EXPECT_EQ(bitmap->width(), c.wantWidth);
    EXPECT_EQ(bitmap->height(), c.wantHeight);
  }
  auto own = ImageDecoder::decodeSvg(svg);
  // An opacity of 0.5 gives alpha 0x80, and the blue comes back as full 0xFF because the pixel is
  // read unpremultiplied. The rectangle ends at y = 10, so y = 15 is empty.
  EXPECT_EQ(own->getPixel32(2, 2) >> 24, 0x80u);
  EXPECT_EQ(own->getPixel32(2, 2) & 0xFF, 0xFFu);
  EXPECT_EQ(own->getPixel32(2, 15), 0u);

  auto viewBoxOnly =
      ImageDecoder::decodeSvg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 12 8'/>");
  ASSERT_TRUE(viewBoxOnly);
  EXPECT_EQ(viewBoxOnly->width(), 12);
  // With neither a size nor a viewBox there is nothing to size the bitmap by.
  EXPECT_EQ(ImageDecoder::decodeSvg("<svg xmlns='http://www.w3.org/2000/svg'/>"), nullptr);
  EXPECT_EQ(ImageDecoder::decodeSvg("<svg"), nullptr);
  EXPECT_EQ(ImageDecoder::decodeSvg(""), nullptr);
}

// A drawing's own size is read from its text before any rasterising: absolute units at 96 dpi,
// the viewBox when the size is relative or missing.
TEST(ImageDecoder, SvgOwnSizeFromUnitsAndViewBox) {
  struct Case {
    const char* attributes;
    int width, height;  // 0: no picture
  };
  // 72pt and 6pc are both one inch, so 96 pixels, as is 25.4mm. A fraction rounds up, 10.2 to 11.
  // A width of 40 without a height is dropped in favour of the whole viewBox, while a viewBox of
  // three numbers, a negative size or an unknown unit gives no picture.
  for (Case c :
       {Case{"width='1in' height='0.5in'", 96, 48}, Case{"width='72pt' height='6pc'", 96, 96},
        Case{"width=' 25.4mm ' height='2.54cm'", 96, 96}, Case{"width='10.2' height='3px'", 11, 3},
        Case{"width='100%' height='50%' viewBox='0 0 12 8'", 12, 8},
        Case{"width='40' viewBox='0,0,30,20'", 30, 20}, Case{"viewBox='0 0 30'", 0, 0},
        Case{"width='-4' height='4'", 0, 0}, Case{"width='4furlong' height='4'", 0, 0}}) {
    std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.attributes + "/>";
    // Both ways must agree on size and refusal, so a lazy bitmap never turns out later to have no
    // usable size.
    for (bool lazy : {false, true}) {
      auto bitmap = lazy ? ImageDecoder::decodeSvgLazy(svg) : ImageDecoder::decodeSvg(svg);
      if (c.width == 0) {
        EXPECT_EQ(bitmap, nullptr) << c.attributes;
        continue;
      }
      ASSERT_TRUE(bitmap) << c.attributes;
      EXPECT_EQ(bitmap->width(), c.width) << c.attributes;
      EXPECT_EQ(bitmap->height(), c.height) << c.attributes;
    }
  }
  std::string error;
  EXPECT_EQ(ImageDecoder::decodeSvgLazy(std::string("<html width='4' height='4'/>"), 0, 0, &error),
            nullptr);
  EXPECT_NE(error.find("SVG"), std::string::npos) << error;
  // The unclosed element is found at once although the size is readable, so broken markup does not
  // wait for the first drawing.
  EXPECT_EQ(
      ImageDecoder::decodeSvgLazy(std::string("<svg width='4' height='4'><g></svg>"), 0, 0, &error),
      nullptr);
}

// Sized from its text, drawn when first asked for: the same pixels as a drawing rasterised at
// once.
TEST(ImageDecoder, LazyDrawingGivesThePixelsOfAnEagerOne) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
      "<circle cx='12' cy='9' r='7' fill='#c03060'/></svg>";
  // Width 45 scales 30 x 20 by 1.5, so the height follows as 30.
  auto eager = ImageDecoder::decodeSvg(svg, 45, 0);
  auto lazy = ImageDecoder::decodeSvgLazy(svg, 45, 0);
  ASSERT_TRUE(eager && lazy);
  ASSERT_EQ(lazy->width(), 45);
  ASSERT_EQ(lazy->height(), 30);
  EXPECT_EQ(std::vector<uint32_t>(lazy->data(), lazy->data() + 45 * 30),
            std::vector<uint32_t>(eager->data(), eager->data() + 45 * 30));
}
