/*
 * Checks pictures that keep their compressed form and decode only when their pixels are needed.
 * Each lazily loaded picture is compared with one decoded at load, before and after PictureBudget
 * has released its pixels. Decoded bytes are counted across all pictures, so the cases that check
 * the total need the pictures of earlier cases to be gone. The final case shows on which thread
 * each kind of source does its work.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "ImageFixtures.h"
#include "RunLoopDriver.h"
#include "TempDir.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DrawnPicture.h"
#include "platform/display/PictureBudget.h"
#include "platform/io/ImageDecoder.h"
#include "platform/io/PictureDecodeAhead.h"

using namespace platform;

namespace {

// The const reference selects the const data(), which decodes if necessary but leaves the picture
// releasable, unlike a write.
std::vector<uint32_t> pixelsOf(const BitmapData& b) {
  const uint32_t* p = b.data();
  return {p, p + size_t(b.width()) * b.height()};
}

}  // namespace

TEST(CompressedPicture, DrawsTheSamePixelsAsAPictureDecodedAtLoadAfterEveryRelease) {
  const std::string drawing =
      "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
      "<rect width='30' height='10' fill='#0000ff' fill-opacity='0.5'/>"
      "<circle cx='15' cy='12' r='7' fill='#c08020'/></svg>";
  for (const std::string& file : {ImageFixtures::jpeg(64, 48), ImageFixtures::png(40, 30, true),
                                  ImageFixtures::png(40, 30, false), drawing}) {
    const bool vector = file == drawing;
    auto eager = vector ? ImageDecoder::decodeSvg(file) : ImageDecoder::decode(file);
    auto lazy = vector ? ImageDecoder::decodeSvgLazy(file) : ImageDecoder::decodeLazy(file);
    ASSERT_TRUE(eager && lazy);
    // Size and transparency are known from the load alone; comparing the pixels is what triggers
    // the decode.
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->width(), eager->width());
    EXPECT_EQ(lazy->height(), eager->height());
    EXPECT_EQ(lazy->transparent(), eager->transparent());
    EXPECT_EQ(pixelsOf(*lazy), pixelsOf(*eager));
    EXPECT_TRUE(lazy->decoded());
    // A budget of zero bytes releases every picture that can be decoded again.
    PictureBudget(0).trimBetweenFrames();
    EXPECT_FALSE(lazy->decoded());
    // Reading a single pixel is enough to bring the released picture back.
    EXPECT_EQ(lazy->getPixel32(7, 5), eager->getPixel32(7, 5));
    EXPECT_EQ(pixelsOf(*lazy), pixelsOf(*eager));
  }
  PictureBudget(0).trimBetweenFrames();
  // The loop's pictures are destroyed by now, and their bytes must have left the count with them.
  EXPECT_EQ(PictureBudget::decodedBytes(), 0u);
}

// A picture mapped from its file gives its pages back after each decode; the bytes read back
// from the file are the same, and so is every decode.
TEST(CompressedPicture, AMappedPictureReadsTheSameBytesAfterGivingItsPagesBack) {
  TempDir folder;
  const std::string file = ImageFixtures::jpeg(300, 200);
  folder.write("face.jpg", file);
  const int fd = ::open(folder.file("face.jpg").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A mapping outlives its descriptor, so the file can be closed straight away.
  FileBytes mapped = FileBytes::map(fd, file.size());
  ::close(fd);
  // Without a real mapping there would be no pages to give back, and the rounds below would prove
  // nothing.
  ASSERT_TRUE(mapped.mapped());
  auto lazy = ImageDecoder::decodeLazy(std::move(mapped));
  auto eager = ImageDecoder::decode(file);
  ASSERT_TRUE(lazy && eager);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(pixelsOf(*lazy), pixelsOf(*eager));
    // Releasing the pixels forces the next round to decode again, from pages that were given back
    // in between.
    PictureBudget(0).trimBetweenFrames();
    lazy->source()->releaseCompressedPages();
    EXPECT_EQ(lazy->source()->compressed(), file);
  }
}

TEST(CompressedPicture, TheBudgetKeepsTheMostRecentlyUsedDecoded) {
  const std::string file = ImageFixtures::png(50, 50, false);
  // 10,000 bytes for each picture, at four bytes a pixel.
  const size_t each = 50 * 50 * 4;
  std::vector<std::shared_ptr<BitmapData>> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(ImageDecoder::decodeLazy(file));
  for (auto& p : pictures) std::as_const(*p).data();
  // The order of use is now 1, 2, 3, 0, oldest first. A budget of 20,000 bytes therefore drops 1
  // and 2 and keeps 3 and 0.
  std::as_const(*pictures[0]).data();  // used again: now the most recent
  EXPECT_EQ(PictureBudget::decodedBytes(), 4 * each);
  PictureBudget(2 * each).trimBetweenFrames();
  EXPECT_TRUE(pictures[0]->decoded());
  EXPECT_FALSE(pictures[1]->decoded());
  EXPECT_FALSE(pictures[2]->decoded());
  EXPECT_TRUE(pictures[3]->decoded());
  EXPECT_EQ(PictureBudget::decodedBytes(), 2 * each);
  pictures.clear();  // dropped pictures leave the count
  EXPECT_EQ(PictureBudget::decodedBytes(), 0u);
}

TEST(CompressedPicture, AWrittenPictureOwnsItsPixelsAndIsNeverReleased) {
  auto lazy = ImageDecoder::decodeLazy(ImageFixtures::png(8, 8, true));
  ASSERT_TRUE(lazy);
  // The write makes the pixels differ from the compressed form, so the source is let go. Releasing
  // the pixels after that would lose the change, which is why even a zero budget leaves them.
  lazy->setPixel32(2, 3, 0xFF102030);
  PictureBudget(0).trimBetweenFrames();
  EXPECT_TRUE(lazy->decoded());
  EXPECT_EQ(lazy->getPixel32(2, 3), 0xFF102030u);
  EXPECT_EQ(lazy->source(), nullptr);
}

TEST(CompressedPicture, FilesCutShortFailAtLoadAndDamageInsideDrawsAnEmptyPicture) {
  const std::string jpeg = ImageFixtures::jpeg(32, 24);
  const std::string png = ImageFixtures::png(32, 24, true);
  // A JPEG cut in half, one without its two-byte end marker, a PNG without its 12-byte end chunk
  // and the two bytes before it, and no bytes at all.
  for (const std::string& cut : {jpeg.substr(0, jpeg.size() / 2), jpeg.substr(0, jpeg.size() - 2),
                                 png.substr(0, png.size() - 14), std::string()}) {
    std::string error;
    EXPECT_EQ(ImageDecoder::decodeLazy(cut, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  // Whole on the outside, broken inside: found only when drawn, and drawn as nothing.
  std::string damaged = png;
  // Begins after the PNG signature and header and stops before the end chunk, so the checks made
  // at load still pass.
  for (size_t i = 60; i < damaged.size() - 20; i += 7) damaged[i] = char(0x55);
  auto picture = ImageDecoder::decodeLazy(damaged);
  ASSERT_TRUE(picture);
  // The picture keeps its stated size, and every pixel is fully transparent.
  EXPECT_EQ(pixelsOf(*picture), std::vector<uint32_t>(32 * 24, 0u));
}

TEST(CompressedPicture, ADownscaleFromTheCompressedFormNeedsNoFullDecode) {
  // A smooth picture, as a card face is at this scale: gradients and a soft disc.
  const std::string file = ImageFixtures::jpeg(640, 960, [](int x, int y) {
    double dx = x - 320, dy = y - 400;
    uint32_t disc = dx * dx + dy * dy < 200 * 200 ? 90 : 0;
    return uint32_t(x * 255 / 640) << 16 | uint32_t(y * 255 / 960) << 8 | (60 + disc);
  });
  auto lazy = ImageDecoder::decodeLazy(file);
  auto eager = ImageDecoder::decode(file);
  // A third of the size on each side. The first result is made from the compressed file, the
  // second from pixels already decoded.
  auto fromSource = lazy->downscaled(213, 320);
  auto fromPixels = eager->downscaled(213, 320);
  EXPECT_FALSE(lazy->decoded());
  ASSERT_EQ(fromSource->width(), 213);
  ASSERT_EQ(fromSource->height(), 320);
  // The decoder's own scaling is a different filter: close to the area average, not equal.
  long worst = 0;
  // Samples a grid of pixels to keep the case quick, and compares red, green and blue separately;
  // the worst difference may be 24 of 255.
  for (int y = 0; y < 320; y += 7)
    for (int x = 0; x < 213; x += 5)
      for (int shift : {16, 8, 0}) {
        long a = (fromSource->getPixel32(x, y) >> shift) & 255;
        long b = (fromPixels->getPixel32(x, y) >> shift) & 255;
        worst = std::max(worst, std::abs(a - b));
      }
  EXPECT_LE(worst, 24);
}

namespace {

// A compressed picture that notes the threads it is decoded on.
class NotedSource : public PictureSource {
 public:
  std::vector<uint32_t> decode() const override {
    // Decoding happens on a worker while the test reads the list from its own thread, so both take
    // the lock. It and the list are mutable because decode() is const.
    std::lock_guard lock(_lock);
    _threads.push_back(std::this_thread::get_id());
    return std::vector<uint32_t>(16, 0xFF102030u);
  }
  std::string_view compressed() const override { return "noted"; }
  // Returns a copy made under the lock, so the caller can look through it while a decode adds to
  // the original.
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(_lock);
    return _threads;
  }

 private:
  mutable std::mutex _lock;
  mutable std::vector<std::thread::id> _threads;
};

// Content that notes the threads it is drawn on.
class NotedLeaf : public DisplayObject {
 public:
  Rectangle contentBounds() const override { return {0, 0, 4, 4}; }
  void renderContent(Canvas&, double) const override {
    threads.push_back(std::this_thread::get_id());
  }
  // Needs no lock, since drawing is expected on the interface thread alone.
  mutable std::vector<std::thread::id> threads;
};

}  // namespace

// Nothing that decodes away from the interface thread takes a PictureSource that draws.
static_assert(!std::is_convertible_v<std::shared_ptr<const DrawnPicture>,
                                     std::shared_ptr<const PictureSource>>);

TEST(CompressedPicture, DecodedAheadOnAWorkerWhileADrawnOneWaitsForTheInterfaceThread) {
  const auto here = std::this_thread::get_id();
  auto source = std::make_shared<NotedSource>();
  auto compressed = std::make_shared<BitmapData>(4, 4, false, source);
  auto leaf = std::make_shared<NotedLeaf>();
  // This picture's pixels come from drawing a display object, which must not happen on a worker.
  auto drawn = std::make_shared<BitmapData>(
      4, 4, true, std::make_shared<DrawnPicture>(leaf, 4, 4, StageQuality::Low, false));
  PictureDecodeAhead::start(compressed);
  PictureDecodeAhead::start(drawn);
  // The run loop has to turn while waiting, because the decoded pixels are handed over on the
  // interface thread.
  ASSERT_TRUE(RunLoopDriver::runUntil([&] { return compressed->decoded(); }));
  // Lets the workers finish and then runs whatever they queued. Only after that does an undrawn
  // leaf prove that nothing was started for it, and not merely that it was late.
  WorkerPool::shared().waitIdle();
  RunLoop::main().runPending();
  ASSERT_EQ(source->threads().size(), 1u);
  EXPECT_NE(source->threads()[0], here);
  EXPECT_FALSE(drawn->decoded());
  EXPECT_TRUE(leaf->threads.empty());

  // Reading the pixels draws the leaf at once, on the calling thread.
  std::as_const(*drawn).data();
  EXPECT_EQ(leaf->threads, std::vector<std::thread::id>{here});
  // Kept once drawn: the budget never releases it, so it is never drawn again.
  PictureBudget(0).trimBetweenFrames();
  EXPECT_TRUE(drawn->decoded());
  // The decoded picture was released by the same trim, so the budget did act and spared only the
  // drawn one.
  EXPECT_FALSE(compressed->decoded());
  std::as_const(*drawn).data();
  EXPECT_EQ(leaf->threads.size(), 1u);
}
