/*
 * Checks how card pictures become thumbnails, first in memory and then through the file that
 * carries them from one run to the next. The first fixture registers flat and two-tone pictures,
 * so a single pixel tells top from bottom, face from back and a turned copy from an upright one.
 * The second works on the build's JPEG faces in a storage folder of its own and plays several runs
 * in one process: a run resets the singletons, registers the faces again and generates. The inode
 * of the stored file then shows whether a run wrote it anew. Some cases end a run while its store
 * is still going and check that nothing partial stays in the folder.
 */
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CardsFixture.h"
#include "app/Cards/CardPreview.h"
#include "app/Cards/CardThumbnail.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "larkmoss/ui/IPhoneCarouselScale.h"
#include "platform/io/AppPaths.h"
#include "platform/io/ImageDecoder.h"

using app::CardPreview;
using app::ThumbnailsFactory;

namespace {

// Opaque 0xAARRGGBB colours, far enough apart for one pixel to identify its source: red for the
// top half of a face, blue for the bottom half and green for the back.
constexpr uint32_t kTop = 0xFFC00000;
constexpr uint32_t kBottom = 0xFF0000C0;
constexpr uint32_t kBack = 0xFF00A000;
// On a square display the largest true 2:3 picture inside the 213 x 320 box.
const platform::Rectangle kFitted{-106.5, -159.75, 213, 319.5};

class ThumbnailsTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    // Makes the host now, which puts the device profile and the stage in place before thumbnails
    // are generated.
    host();
    // Card 7 gets no picture, for the check of a missing one. The pictures have to be registered
    // before generateThumbnails looks for them.
    for (int n = 1; n <= app::Settings::NUMBER_OF_CARDS; ++n)
      if (n != 7) registerPicture("Card-" + std::to_string(n), twoTone(kTop, kBottom));
    registerPicture("CardBack", platform::BitmapData::create(640, 960, false, kBack));
    ThumbnailsFactory::instance().generateThumbnails();
  }

  // The colour a thumbnail shows at a point of its own box (0, 0 is its top left).
  uint32_t shownAt(const std::shared_ptr<app::CardThumbnail>& t, int x, int y) {
    // A thumbnail is centred on its own origin, so it is moved by half the box, 106.5 and 160, to
    // bring its top left corner to about 0, 0. Where it draws nothing, the black ground shows.
    auto out = platform::BitmapData::create(213, 320, false, 0xFF000000);
    out->draw(*t, platform::Matrix::translation(106.5, 160), platform::StageQuality::Low, false);
    return out->getPixel32(x, y);
  }
};

TEST_F(ThumbnailsTest, EveryCardIsDrawnDownOnceIntoAnOpaqueThumbnail) {
  auto& factory = ThumbnailsFactory::instance();
  for (int n = 0; n <= app::Settings::NUMBER_OF_CARDS; ++n) {
    SCOPED_TRACE(n);
    auto t = factory.getThumbnail(n);
    ASSERT_TRUE(t && t->bitmap());
    const auto& pixels = *t->bitmap()->bitmapData();
    EXPECT_EQ(pixels.width(), 213);
    EXPECT_EQ(pixels.height(), 320);
    EXPECT_FALSE(pixels.transparent());
    EXPECT_EQ(t->cardData.number, n);
    // The bitmap is 320 pixels high but is shown 319.5 high, because 213 * 3 / 2 = 319.5 keeps the
    // card's 2:3 shape.
    EXPECT_EQ(t->getBounds(t.get()), kFitted);
  }
  // Both calls return the same stored object. Callers that want one of their own to place or
  // change use getClonedThumbnail.
  EXPECT_EQ(factory.getThumbnail(12), factory.getThumbnail(12));
  // The deck ends at 44, so 45 gives a null pointer and not a black card.
  EXPECT_FALSE(factory.getThumbnail(45));
  // The colours meet at row 160 of 320, which puts row 40 well inside the top half and row 280
  // well inside the bottom half.
  EXPECT_EQ(factory.getThumbnail(12)->bitmap()->bitmapData()->getPixel32(100, 40), kTop);
  EXPECT_EQ(factory.getThumbnail(12)->bitmap()->bitmapData()->getPixel32(100, 280), kBottom);
  // The back, and a black card where a picture is missing.
  EXPECT_EQ(factory.getThumbnail(0)->bitmap()->bitmapData()->getPixel32(106, 160), kBack);
  EXPECT_EQ(factory.getThumbnail(7)->bitmap()->bitmapData()->getPixel32(106, 160), 0xFF000000);
}

TEST_F(ThumbnailsTest, DrawingDownAveragesFineDetailInsteadOfSamplingIt) {
  // One-pixel stripes sampled would come out black or white; averaged they are grey.
  auto stripes = platform::BitmapData::create(640, 960, false, 0xFF000000);
  for (int x = 0; x < 640; x += 2) stripes->fillRect({double(x), 0, 1, 960}, 0xFFFFFFFF);
  registerPicture("Card-5", stripes);
  // Registering another picture does not change a thumbnail that was already made, so they are
  // generated again.
  ThumbnailsFactory::instance().generateThumbnails();
  const auto& pixels = *ThumbnailsFactory::instance().getThumbnail(5)->bitmap()->bitmapData();
  int sum = 0;
  for (int x = 0; x < 213; ++x) {
    // Black, white and their averages are grey, so one channel is enough to look at.
    const int green = int((pixels.getPixel32(x, 150) >> 8) & 0xFF);
    // About three source columns (640 / 213) fall into one thumbnail column. With one or two of
    // them white the average is near 85 or 170, inside the bounds, while a sampled column would be
    // 0 or 255.
    ASSERT_GT(green, 40) << x;
    ASSERT_LT(green, 215) << x;
    sum += green;
  }
  // Half of the source columns are white, so the mean over the row must stay near 255 / 2; a drift
  // would mean that the averaging favours one colour.
  EXPECT_NEAR(sum / 213.0, 127.5, 8);
}

TEST_F(ThumbnailsTest, CopiesSharePixelsAndNegativeNumbersAreUpsideDown) {
  auto& factory = ThumbnailsFactory::instance();
  auto stored = factory.getThumbnail(12);
  auto a = factory.getClonedThumbnail(12);
  auto b = factory.getClonedThumbnail(12);
  EXPECT_NE(a, b);
  EXPECT_NE(a, stored);
  // This compares pointers, not colours. A clone is a new display object over the stored
  // thumbnail's pixels, so drawing into one clone's bitmap data would change the others as well.
  EXPECT_EQ(a->bitmap()->bitmapData(), stored->bitmap()->bitmapData());
  EXPECT_EQ(b->bitmap()->bitmapData(), stored->bitmap()->bitmapData());
  EXPECT_EQ(a->cardData.cardName, "");

  auto up = factory.getClonedThumbnail(12);
  auto down = factory.getClonedThumbnail(-12);
  auto down2 = factory.getClonedThumbnail(-12);
  EXPECT_EQ(shownAt(up, 100, 20), kTop);
  EXPECT_EQ(shownAt(up, 100, 300), kBottom);
  EXPECT_EQ(shownAt(down, 100, 20), kBottom);
  EXPECT_EQ(shownAt(down, 100, 300), kTop);
  // Same box, and every upside-down copy shares one turned image.
  EXPECT_EQ(down->getBounds(down.get()), up->getBounds(up.get()));
  EXPECT_EQ(down->bitmap()->bitmapData(), down2->bitmap()->bitmapData());
  // The turned image is a buffer of its own; turning the stored one in place would have turned the
  // upright card 12 too.
  EXPECT_NE(down->bitmap()->bitmapData(), stored->bitmap()->bitmapData());
}

TEST_F(ThumbnailsTest, ReversedFrontTurnsWithinTheSameBox) {
  auto t = app::CardThumbnail::create();
  auto pixels = ThumbnailsFactory::instance().getThumbnail(3)->bitmap()->bitmapData();
  // The turn is asked for by the third argument here, not by a negative number, and the pixels
  // handed over are the upright ones of the stored thumbnail.
  t->setBitmap(platform::Bitmap::create(pixels), nullptr, true);
  EXPECT_EQ(t->getBounds(t.get()), kFitted);
  EXPECT_EQ(shownAt(t, 100, 20), kBottom);
  EXPECT_EQ(shownAt(t, 100, 300), kTop);
}

TEST_F(ThumbnailsTest, AlternativePictureShowsOnlyWhenAsked) {
  auto& factory = ThumbnailsFactory::instance();
  auto plain = factory.getClonedThumbnail(4);
  // Without an alternative picture the request has no effect, so the card does not go blank.
  plain->viewAltBitmap(true);
  EXPECT_TRUE(plain->bitmap()->visible());
  EXPECT_EQ(shownAt(plain, 100, 20), kTop);

  auto dimmed = platform::BitmapData::create(213, 320, false, 0xFF404040);
  auto item = factory.getClonedThumbnailWithAlternative(0, dimmed);
  ASSERT_TRUE(item->altBitmap());
  EXPECT_EQ(item->bitmap()->bitmapData(), factory.getThumbnail(0)->bitmap()->bitmapData());
  EXPECT_EQ(item->altBitmap()->bitmapData(), dimmed);
  // The alternative starts hidden, so an item looks like a plain card back until
  // viewAltBitmap(true) swaps the two.
  EXPECT_FALSE(item->altBitmap()->visible());
  EXPECT_EQ(shownAt(item, 106, 160), kBack);
  item->viewAltBitmap(true);
  EXPECT_EQ(shownAt(item, 106, 160), 0xFF404040);
  item->viewAltBitmap(false);
  EXPECT_EQ(shownAt(item, 106, 160), kBack);
}

TEST_F(ThumbnailsTest, ATakenCarouselItemShowsItsDimmedBack) {
  auto& factory = ThumbnailsFactory::instance();
  auto content = platform::Sprite::create();
  auto dimmed = platform::BitmapData::create(213, 320, false, 0xFF404040);
  for (int i = 0; i < 5; ++i) {
    auto item = factory.getClonedThumbnailWithAlternative(0, dimmed);
    item->setX(320);
    content->addChild(item);
  }
  larkmoss::ui::IPhoneCarouselScale carousel(content, nullptr, 0.4, 1.5, 400, 5, 640);
  carousel.selectElement(2);
  host().advanceFrames(20);
  // The carousel counts its elements from one and the display list from zero, so element 2 is
  // child 1.
  auto* taken = dynamic_cast<app::CardThumbnail*>(content->getChildAt(1));
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->altBitmap()->visible());
  EXPECT_FALSE(taken->bitmap()->visible());
  EXPECT_DOUBLE_EQ(taken->alpha(), 0.7);
}

TEST_F(ThumbnailsTest, PreviewTurnsBetweenItsBackAndItsFace) {
  auto preview = CardPreview::create(-12, true, true);
  ASSERT_TRUE(preview->cardFront && preview->cardBack);
  screen().addChild(preview);
  EXPECT_FALSE(preview->cardFront->visible());
  EXPECT_TRUE(preview->cardBack->visible());
  EXPECT_EQ(preview->cardBack->getBounds(preview.get()), kFitted);
  // The face is the upside-down copy.
  EXPECT_EQ(preview->cardFront->bitmap()->bitmapData(),
            ThumbnailsFactory::instance().getClonedThumbnail(-12)->bitmap()->bitmapData());

  registerLayout("Overlay");
  // Turning a card switches the toolbar off, so a toolbar has to be set up and enabled for the
  // checks below to tell anything.
  initCardToolbar([](platform::Event*, const std::string&) {});
  preview->flipCard();
  // A preview whose state is still unknown ignores flipCard: the state stays, no turn starts and
  // the toolbar keeps working.
  EXPECT_EQ(preview->state, CardPreview::STATE_UNKOWN);
  EXPECT_FALSE(preview->flip);
  EXPECT_TRUE(app::Overlay::instance().isEnabled);

  // Setting the state by hand stands for the moment the preview has come to rest with its back up,
  // from which a turn is allowed.
  preview->state = CardPreview::STATE_BACK_SHOWN;
  preview->flipCard(nullptr, "right");
  // The state names the side being turned to as soon as the turn starts, while the pictures change
  // over during the frames that follow.
  EXPECT_EQ(preview->state, CardPreview::STATE_FRONT_SHOWN);
  EXPECT_FALSE(app::Overlay::instance().isEnabled);
  host().advanceFrames(36);
  EXPECT_TRUE(preview->cardFront->visible());
  EXPECT_FALSE(preview->cardBack->visible());
  preview->flipCard();
  host().advanceFrames(36);
  EXPECT_EQ(preview->state, CardPreview::STATE_BACK_SHOWN);
  EXPECT_TRUE(preview->cardBack->visible());
  EXPECT_FALSE(preview->cardFront->visible());
  // A side that comes back must have its full width again, with no scaling left over from the
  // turn.
  EXPECT_EQ(preview->cardBack->scaleX(), 1);

  preview->cleanup();
  EXPECT_EQ(preview->numChildren(), 0);
}

}  // namespace

namespace {

// The faces as the catalogue delivers them: files kept compressed, from the build's artwork.
class StoredThumbnailsTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    host();
    // The process id and the case name keep test processes that run side by side out of each
    // other's folder. Removing it first clears what an interrupted process with the same id may
    // have left.
    _folder = std::filesystem::temp_directory_path() /
              ("soltarin-thumbs-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    platform::AppPaths::shared().setStorageFolder(_folder.string());
  }
  void TearDown() override {
    // The storage folder is a setting of the whole process, so it is put back before the folder it
    // names is deleted.
    platform::AppPaths::shared().setStorageFolder("");
    std::filesystem::remove_all(_folder);
    CardsFixture::TearDown();
  }
  static std::string face(int n) {
    // The files number their cards with two digits and the registered names do not: card 5 is read
    // from Card-05.jpg and registered as "Card-5".
    return testsupport::readFile(std::string(SOLTARIN_BINARY_DIR) + "/Assets/Card-" +
                                 (n < 10 ? "0" : "") + std::to_string(n) + ".jpg");
  }
  // A fresh factory over the given faces, as a new run makes it.
  void startRun(const std::function<std::string(int)>& faceOf) {
    // Drops the factory together with what it holds in memory, so the new one can get thumbnails
    // from the stored file or the faces alone. The faces and the back are registered again for the
    // same reason.
    larkmoss::tools::SingletonRegistry::resetAll();
    for (int n = 1; n <= app::Settings::NUMBER_OF_CARDS; ++n)
      registerPicture("Card-" + std::to_string(n), platform::ImageDecoder::decodeLazy(faceOf(n)));
    registerPicture("CardBack", platform::BitmapData::create(640, 960, false, kBack));
    ThumbnailsFactory::instance().generateThumbnails();
  }
  // Plays one whole run and returns copies of its thumbnails' pixels, with card n at index n - 1.
  // The copies outlast the next reset, so runs can be compared.
  std::vector<std::vector<uint32_t>> generate(const std::function<std::string(int)>& faceOf) {
    startRun(faceOf);
    // Waits for the store, so that the file and its inode are settled when the case looks at them.
    ThumbnailsFactory::instance().waitUntilStored();
    std::vector<std::vector<uint32_t>> out;
    for (int n = 1; n <= app::Settings::NUMBER_OF_CARDS; ++n) {
      const auto& b = *ThumbnailsFactory::instance().getThumbnail(n)->bitmap()->bitmapData();
      out.emplace_back(b.data(), b.data() + size_t(b.width()) * b.height());
    }
    return out;
  }
  std::filesystem::path file() const { return _folder / ThumbnailsFactory::THUMBNAILS_FILE; }
  // Tells whether the file was replaced: a store writes a temporary file that then takes the name,
  // which gives another inode, while an untouched file keeps its own. 0 means there is no file.
  ino_t inode() const {
    struct stat st {};
    return ::stat(file().c_str(), &st) == 0 ? st.st_ino : 0;
  }

  std::filesystem::path _folder;
};

}  // namespace

TEST_F(StoredThumbnailsTest, ALaterRunTakesTheStoredThumbnailsWithoutDecodingAFace) {
  auto first = generate(face);
  ASSERT_NE(inode(), 0u);
  const ino_t written = inode();
  auto second = generate(face);
  EXPECT_EQ(second, first);
  EXPECT_EQ(inode(), written);  // nothing had to be made again, so nothing was written
  auto face12 = larkmoss::tools::AssetLoader::getInstance().getBitmap("Card-12");
  // Still compressed after a full run, so the stored thumbnail was matched to its face without
  // decoding it.
  EXPECT_FALSE(face12->decoded());
}

TEST_F(StoredThumbnailsTest, AStaleOrDamagedFileIsRebuiltIntoTheSameThumbnailsAsFreshOnes) {
  auto fresh = generate(face);
  const ino_t written = inode();
  // One face replaced by another picture: its thumbnail follows, the others stay.
  auto swapped = generate([](int n) { return face(n == 5 ? 6 : n); });
  EXPECT_NE(inode(), written);
  // Index 4 is card 5, which now has the face of card 6, so it must equal index 5 of the fresh
  // run. Index 10, card 11, kept its face and its thumbnail.
  EXPECT_EQ(swapped[4], fresh[5]);
  EXPECT_EQ(swapped[10], fresh[10]);
  // Stores the true faces again, so that the first round below damages a file that would otherwise
  // be accepted.
  generate(face);

  for (auto damage :
       {std::function<void(std::string&)>([](std::string& s) { s.resize(s.size() / 2); }),
        std::function<void(std::string&)>([](std::string& s) { s[3] ^= 0x20; }),
        std::function<void(std::string&)>([](std::string& s) { s.clear(); }),
        // Pixels changed on the disk, the index whole: speckles nobody should see.
        std::function<void(std::string&)>([](std::string& s) {
          // Inverts every seventh byte over a stretch of 4000, starting a third of the way in. The
          // length stays the same, so the size of the file cannot give the damage away.
          for (size_t i = s.size() / 3; i < s.size() / 3 + 4000; i += 7) s[i] = char(~s[i]);
        })}) {
    std::string bytes = testsupport::readFile(file());
    damage(bytes);
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    // Read after the damaged bytes are written, so a different inode later can only come from the
    // run's own store.
    const ino_t before = inode();
    EXPECT_EQ(generate(face), fresh);
    EXPECT_NE(inode(), before);  // made again and stored
    EXPECT_EQ(testsupport::readFile(file()).size(), std::filesystem::file_size(file()));
    // The 44 faces alone take 44 * 213 * 320 * 4 = 11,996,160 bytes of plain pixels, so a store
    // that stopped partway would fall below this.
    EXPECT_GT(std::filesystem::file_size(file()), 44u * 213 * 320 * 4);
  }
}

TEST_F(StoredThumbnailsTest, AFileCutShortWhileTheRunReadsItGivesThumbnailsMadeFromTheFaces) {
  auto fresh = generate(face);
  // The next run takes the file's index; the file then loses its pixels under it.
  startRun(face);
  // 64 bytes cannot hold even one row of pixels. The thumbnails asked for below must therefore be
  // made from the faces, although the index had promised stored ones.
  std::filesystem::resize_file(file(), 64);
  for (int n : {1, 12, 44}) {
    const auto& b = *ThumbnailsFactory::instance().getThumbnail(n)->bitmap()->bitmapData();
    EXPECT_EQ(std::vector<uint32_t>(b.data(), b.data() + size_t(b.width()) * b.height()),
              fresh[n - 1])
        << "card " << n;
  }
}

TEST_F(StoredThumbnailsTest, QuittingWhileStoringLeavesNoFileAndTheNextRunStoresThemAll) {
  // Not generate(), which would wait for the store to finish and leave nothing to interrupt.
  startRun(face);
  ThumbnailsFactory::instance().storeInBackground();
  // The run ends at once: the store is given up, with nothing half written left behind.
  larkmoss::tools::SingletonRegistry::resetAll();
  EXPECT_EQ(inode(), 0u);
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));

  auto second = generate(face);
  ASSERT_NE(inode(), 0u);
  const ino_t written = inode();
  // A third run that leaves the inode alone shows that the store after the interrupted one was
  // complete.
  EXPECT_EQ(generate(face), second);
  EXPECT_EQ(inode(), written);
}

TEST_F(StoredThumbnailsTest, ALinkLeftAsTheTemporaryFileDoesNotStopTheStore) {
  const std::filesystem::path elsewhere = _folder / "elsewhere";
  { std::ofstream(elsewhere) << "kept"; }
  std::filesystem::create_symlink(elsewhere, _folder / (std::string(ThumbnailsFactory::THUMBNAILS_FILE) + ".tmp"));
  generate(face);
  EXPECT_NE(inode(), 0u);
  // A store that opened the temporary name through the link would have overwritten this text.
  EXPECT_EQ(testsupport::readFile(elsewhere), "kept");
}

namespace {

// A face whose decoding waits until the test lets it go: a store that cannot finish.
class HeldFace : public platform::PictureSource {
 public:
  explicit HeldFace(std::shared_future<void> go) : _go(std::move(go)) {}
  // Blocks whoever decodes the face until the promise behind `_go` is kept, then gives a plain
  // face in the top colour.
  std::vector<uint32_t> decode() const override {
    _go.wait();
    return std::vector<uint32_t>(size_t(640) * 960, kTop);
  }
  std::string_view compressed() const override { return "held face"; }

 private:
  // Shared, because the one source serves all the cards and more than one decode may wait on the
  // same promise.
  std::shared_future<void> _go;
};

}  // namespace

TEST_F(StoredThumbnailsTest, AQuitDoesNotWaitForAStoreThatCannotFinishAndLeavesNoFile) {
  std::promise<void> go;
  auto held = std::make_shared<HeldFace>(go.get_future().share());
  larkmoss::tools::SingletonRegistry::resetAll();
  for (int n = 1; n <= app::Settings::NUMBER_OF_CARDS; ++n)
    registerPicture("Card-" + std::to_string(n),
                    std::make_shared<platform::BitmapData>(640, 960, false, held));
  registerPicture("CardBack", platform::BitmapData::create(640, 960, false, kBack));
  auto& factory = ThumbnailsFactory::instance();
  factory.generateThumbnails();
  factory.storeInBackground();
  while (factory.storeProcess() == 0) std::this_thread::yield();
  // The store runs at idle priority, but not as a thread of this process: a process ends only
  // once each of its threads has run to its end, which one at idle priority on busy cores may
  // not do for seconds.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    EXPECT_NE(sched_getscheduler(std::stoi(task.path().filename().string())), SCHED_IDLE)
        << "thread " << task.path().filename();
  // Returns although the store is in the middle of its file and can never end by itself.
  factory.abandonStoring();
  // The decode is still held back at this point, so the folder is empty because the unfinished
  // file was removed, not because the store came to its end.
  EXPECT_TRUE(std::filesystem::is_empty(_folder));
  // Let go before the reset, so that a decode still waiting in this process could end and not hold
  // the shutdown up.
  go.set_value();
  larkmoss::tools::SingletonRegistry::resetAll();
  EXPECT_TRUE(std::filesystem::is_empty(_folder));
}
