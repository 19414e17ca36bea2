/*
 * Loads files, in-memory buffers and embedded resources through FileLoader and checks what comes
 * back to the thread that asked. A test writes its files into a temporary folder, starts loads
 * whose callbacks fill an Outcome, pumps the main run loop until the loads it waits for have
 * ended, and then examines the results. Workers read and decode, but reports arrive only while the
 * loop is pumped, so asserting on a result before pumping would see an empty Outcome. The
 * cancellation test holds a one-worker pool with a Gate to fix the order of events.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <thread>
#include <utility>
#include <vector>

#include "ImageFixtures.h"
#include "RunLoopDriver.h"
#include "TempDir.h"
#include "platform/display/BitmapData.h"
#include "platform/io/AppPaths.h"
#include "platform/io/FileLoader.h"
#include "platform/io/ImageDecoder.h"
#include "platform/base/RegularFile.h"
#include "platform/io/WorkerPool.h"
#include "platform/resources/EmbeddedResources.h"

using namespace platform;

namespace {

// Only the left half of the 20x10 canvas is painted. A sample at x = 15 must therefore be
// transparent, and at double size the red ends at x = 20.
const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>";

// Everything a load reported, in order, and on which thread.
struct Outcome {
  // Pairs of bytes loaded and total bytes, in the order they were reported.
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  int completions = 0;
  int failures = 0;
  bool reportAfterEnd = false;
  bool offThread = false;
  std::string error;
  LoadedFile file;

  // Stays false for a cancelled load, so waiting on it is only right for loads that are expected
  // to finish.
  bool ended() const { return completions + failures > 0; }
};

// The callbacks keep a reference to `o`, so it must stay at the same address until the load has
// ended or been cancelled. The calling thread is taken as the UI thread, so call this from the
// thread that pumps the loop.
FileLoader::Callbacks record(Outcome& o) {
  auto ui = std::this_thread::get_id();
  // Runs before the counters change, so the report that ends a load is not itself counted as late,
  // while any report after it is.
  auto check = [&o, ui] {
    if (o.ended()) o.reportAfterEnd = true;
    if (std::this_thread::get_id() != ui) o.offThread = true;
  };
  return {[&o, check](uint64_t loaded, uint64_t total) {
            check();
            o.progress.emplace_back(loaded, total);
          },
          [&o, check](LoadedFile& file) {
            check();
            ++o.completions;
            // The callback is handed a reference, so the result is copied to be examined after the
            // callback has returned.
            o.file = file;
          },
          [&o, check](const std::string& error) {
            check();
            ++o.failures;
            o.error = error;
          }};
}

// Members are destroyed in reverse order, so the pool goes before the folder its workers read
// from.
class FileLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The run loop is reached through a static call and is not owned by the fixture, so it is
    // reset on both sides of a test to keep one test's work out of the next.
    RunLoop::main().reset();
    // Relative names passed to load() are resolved against this folder.
    _paths.setApplicationFolder(_dir.path());
  }
  void TearDown() override { RunLoop::main().reset(); }

  TempDir _dir;
  AppPaths _paths;
  WorkerPool _pool{4};
};

// Holds the pool's only worker until released, so loads stay pending for as long as a test
// needs.
class Gate {
 public:
  // The task captures the shared state and not the Gate itself, because the worker may still be
  // waking up when the Gate has already been destroyed. Only one worker is held, so the pool must
  // have exactly one for later loads to queue behind it.
  explicit Gate(WorkerPool& pool) : _state(std::make_shared<State>()) {
    pool.execute([state = _state] {
      std::unique_lock<std::mutex> lock(state->mutex);
      // The predicate covers spurious wake-ups and a gate that was opened before the worker got as
      // far as waiting.
      state->cv.wait(lock, [&] { return state->open; });
    });
  }
  // Setting the flag under the lock means the worker either sees it when it checks or is already
  // waiting and gets the notification. The destructor does not wait for the worker to leave.
  ~Gate() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->open = true;
    _state->cv.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
  };
  std::shared_ptr<State> _state;
};

}  // namespace

TEST_F(FileLoaderTest, TwelveFilesEachReportOnceAndAFailureBlocksNothing) {
  const std::string jpeg = ImageFixtures::jpeg(16, 8);
  // The byte E9 is é in ISO-8859-1 but is not valid UTF-8 here. The check below expects C3 A9, so
  // the declared encoding has to be honoured and the text converted.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<files><file name=\"Caf\xE9\"/></files>";
  _dir.write("a.jpg", jpeg);
  _dir.write("b.JPEG", ImageFixtures::jpeg(3, 5));
  _dir.write("c.png", ImageFixtures::png(4, 4, true));
  _dir.write("d.png", ImageFixtures::png(6, 2, false));
  _dir.write("e.svg", kSvg);
  _dir.write("f.xml", latin1);
  _dir.write("g.xml", "<root><item>\xC3\xA9t\xC3\xA9</item></root>");
  _dir.write("h.txt", "hello\nworld");
  // The length is given because the data starts with a zero byte; built from the literal alone,
  // the string would be empty.
  _dir.write("i.bin", std::string("\0\1\2\3", 4));
  _dir.write("j.wav", "RIFF....WAVE");
  _dir.write("k.jpg", jpeg.substr(0, jpeg.size() / 2));  // corrupt
  // "l.png" is missing.
  const std::vector<std::string> names = {"a.jpg", "b.JPEG", "c.png", "d.png", "e.svg", "f.xml",
                                          "g.xml", "h.txt",  "i.bin", "j.wav", "k.jpg", "l.png"};
  FileLoader loader(_pool, _paths);
  // A map does not move its elements when others are inserted, so the references handed to
  // record() stay valid while the loop adds more names.
  std::map<std::string, Outcome> outcomes;
  for (auto& name : names) loader.load(name, LoadKind::Auto, record(outcomes[name]));
  // Workers may already have finished some files, but a load stays pending until its end is
  // delivered by the run loop, which has not run yet.
  EXPECT_EQ(loader.pendingCount(), 12u);

  ASSERT_TRUE(RunLoopDriver::runUntil([&] { return loader.pendingCount() == 0; }));
  for (auto& [name, o] : outcomes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(o.completions + o.failures, 1);
    EXPECT_FALSE(o.reportAfterEnd);
    EXPECT_FALSE(o.offThread);
    // Equal neighbours are accepted here; the large file test asks for strict growth.
    for (size_t i = 1; i < o.progress.size(); ++i)
      EXPECT_GE(o.progress[i].first, o.progress[i - 1].first);
    // A failed load may have stopped anywhere, so only completed ones must have reported progress
    // up to the file's full size.
    if (o.completions) {
      ASSERT_FALSE(o.progress.empty());
      EXPECT_EQ(o.progress.back().first, o.progress.back().second);
      EXPECT_EQ(o.progress.back().first, o.file.size);
      EXPECT_EQ(o.file.path, _dir.file(name));
    }
  }
  EXPECT_EQ(outcomes["k.jpg"].failures, 1);
  EXPECT_EQ(outcomes["l.png"].failures, 1);
  EXPECT_NE(outcomes["l.png"].error.find("l.png"), std::string::npos);

  auto& a = outcomes["a.jpg"].file;
  ASSERT_TRUE(a.bitmap);
  EXPECT_EQ(a.kind, LoadKind::Picture);
  EXPECT_EQ(a.bitmap->width(), 16);
  EXPECT_EQ(a.bitmap->height(), 8);
  EXPECT_FALSE(a.bitmap->transparent());
  ASSERT_TRUE(outcomes["b.JPEG"].file.bitmap);
  EXPECT_EQ(outcomes["b.JPEG"].file.bitmap->width(), 3);
  auto& c = outcomes["c.png"].file;
  ASSERT_TRUE(c.bitmap);
  EXPECT_TRUE(c.bitmap->transparent());
  // Pixels are 0xAARRGGBB, so shifting by 24 leaves the alpha: this one is partly transparent and
  // must keep its 0x40.
  EXPECT_EQ(c.bitmap->getPixel32(1, 0) >> 24, 0x40u);
  auto& d = outcomes["d.png"].file;
  ASSERT_TRUE(d.bitmap);
  EXPECT_FALSE(d.bitmap->transparent());
  EXPECT_EQ(d.bitmap->getPixel32(5, 1), ImageFixtures::pixel(5, 1, false));
  auto& e = outcomes["e.svg"].file;
  ASSERT_TRUE(e.bitmap);
  EXPECT_EQ(e.kind, LoadKind::Svg);
  EXPECT_EQ(e.bitmap->width(), 20);
  EXPECT_EQ(e.bitmap->getPixel32(15, 5) >> 24, 0u);
  ASSERT_TRUE(outcomes["f.xml"].file.xml);
  EXPECT_STREQ(outcomes["f.xml"].file.xml->child("files").child("file").attribute("name").value(),
               "Caf\xC3\xA9");
  ASSERT_TRUE(outcomes["g.xml"].file.xml);
  EXPECT_STREQ(outcomes["g.xml"].file.xml->child("root").child_value("item"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(outcomes["h.txt"].file.text, "hello\nworld");
  ASSERT_TRUE(outcomes["i.bin"].file.bytes);
  EXPECT_EQ(*outcomes["i.bin"].file.bytes, (std::vector<uint8_t>{0, 1, 2, 3}));
  // The content is only 12 characters shaped like a WAV header, yet it loads: sound is handed over
  // as raw bytes and not decoded here.
  EXPECT_EQ(outcomes["j.wav"].file.kind, LoadKind::Sound);
  ASSERT_TRUE(outcomes["j.wav"].file.bytes);
  EXPECT_EQ(outcomes["j.wav"].file.bytes->size(), 12u);
}

TEST_F(FileLoaderTest, LargeFileReportsGrowingProgressEndingAtItsSize) {
  // 3 * 1,048,576 + 17 = 3,145,745 bytes. The odd 17 keep the size from being a multiple of a
  // power-of-two block, so the final report has to count a partial one.
  std::string big(3 * 1024 * 1024 + 17, 'x');
  _dir.write("big.bin", big);
  _dir.write("empty.txt", "");
  FileLoader loader(_pool, _paths);
  Outcome o, empty;
  loader.load("big.bin", LoadKind::Bytes, record(o));
  loader.load("empty.txt", LoadKind::Text, record(empty));
  ASSERT_TRUE(RunLoopDriver::runUntil([&] { return o.ended() && empty.ended(); }));
  ASSERT_EQ(o.completions, 1);
  ASSERT_FALSE(o.progress.empty());
  for (size_t i = 1; i < o.progress.size(); ++i)
    EXPECT_GT(o.progress[i].first, o.progress[i - 1].first);
  EXPECT_EQ(o.progress.back(), std::make_pair(uint64_t(big.size()), uint64_t(big.size())));
  EXPECT_EQ(o.file.bytes->size(), big.size());
  // An empty file is a file: it loads, as empty text.
  EXPECT_EQ(empty.completions, 1);
  // Even with nothing to read there is one report, 0 of 0, so a listener still sees loaded equal
  // to total.
  EXPECT_EQ(empty.progress, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
  EXPECT_EQ(empty.file.text, "");
}

TEST_F(FileLoaderTest, ExplicitKindWinsOverTheExtensionAndWrongContentFails) {
  _dir.write("picture.dat", ImageFixtures::png(2, 2, false));
  _dir.write("folder.png/inner", "x");
  _dir.write("notxml.xml", "<open><unclosed></open>");
  ASSERT_EQ(mkfifo(_dir.file("pipe.txt").c_str(), 0600), 0);  // no writer: open would block
  FileLoader loader(_pool, _paths);
  Outcome picture, text, folder, notXml, layout, fifo;
  // A worker stuck opening the pipe would show up as `fifo` never ending, which makes the wait
  // below fail.
  loader.load("pipe.txt", LoadKind::Text, record(fifo));
  loader.load("picture.dat", LoadKind::Picture, record(picture));
  // The extension .dat maps to no special kind, so Auto yields plain bytes although the content is
  // a PNG: the kind comes from the name, not from the data.
  loader.load(_dir.file("picture.dat"), LoadKind::Auto, record(text));  // absolute path
  loader.load("folder.png", LoadKind::Auto, record(folder));
  loader.load("notxml.xml", LoadKind::Auto, record(notXml));
  loader.load("picture.dat", LoadKind::Layout, record(layout));  // nobody registered layouts
  ASSERT_TRUE(RunLoopDriver::runUntil([&] {
    return picture.ended() && text.ended() && folder.ended() && notXml.ended() && layout.ended() &&
           fifo.ended();
  }));
  ASSERT_EQ(picture.completions, 1);
  EXPECT_EQ(picture.file.bitmap->width(), 2);
  ASSERT_EQ(text.completions, 1);
  EXPECT_EQ(text.file.kind, LoadKind::Bytes);
  EXPECT_EQ(folder.failures, 1);
  EXPECT_EQ(notXml.failures, 1);
  EXPECT_EQ(layout.failures, 1);
  EXPECT_EQ(fifo.failures, 1);
}

TEST_F(FileLoaderTest, CancelledLoadsNeverCallBack) {
  // A single worker takes the loads one after another, and one Gate is enough to hold them all.
  WorkerPool single(1);
  _dir.write("a.txt", "a");
  _dir.write("b.txt", "b");
  _dir.write("c.txt", "c");
  Outcome a, b, c, d;
  {
    FileLoader loader(single, _paths);
    FileLoader::Handle ha, hb, hc;
    {
      // Taken before the loads are queued, so no file has been read when `a` is cancelled, and its
      // progress must stay empty.
      Gate gate(single);
      ha = loader.load("a.txt", LoadKind::Text, record(a));
      hb = loader.load("b.txt", LoadKind::Text, record(b));
      // c cancels b when it is done; d is left pending when the loader goes away.
      hc = loader.load("c.txt", LoadKind::Text,
                       {nullptr,
                        [&](LoadedFile&) {
                          ++c.completions;
                          EXPECT_FALSE(loader.cancel(hc));
                        },
                        nullptr});
      // cancel() returns true only if it ended a pending load, so the second call on the same
      // handle returns false.
      EXPECT_TRUE(loader.cancel(ha));
      EXPECT_FALSE(loader.cancel(ha));
      EXPECT_FALSE(loader.isPending(ha));
      EXPECT_TRUE(loader.isPending(hb));
    }
    ASSERT_TRUE(RunLoopDriver::runUntil([&] { return !loader.isPending(hb); }));
    ASSERT_TRUE(RunLoopDriver::runUntil([&] { return c.completions == 1; }));
    // At the end of the scope the gate opens first and then the loader is destroyed. The run loop
    // is not pumped in between, so `d` cannot be delivered before the loader is gone.
    Gate gate(single);
    loader.load("a.txt", LoadKind::Text, record(d));
  }
  // A stray report for `a` or `d` would have to arrive here, which is why the checks come after
  // it.
  ASSERT_TRUE(RunLoopDriver::flush(single));
  EXPECT_FALSE(a.ended());
  EXPECT_TRUE(a.progress.empty());
  EXPECT_EQ(b.completions, 1);
  EXPECT_EQ(b.file.text, "b");
  EXPECT_FALSE(d.ended());
}

TEST_F(FileLoaderTest, CancellingFromItsOwnProgressReportStopsTheCompletion) {
  _dir.write("a.txt", "abc");
  WorkerPool single(1);
  FileLoader loader(single, _paths);
  Outcome o;
  // Captured by reference: the progress report is delivered from the run loop, after load() has
  // returned, so the handle is set by the time it is used.
  FileLoader::Handle h = 0;
  int progressCalls = 0;
  h = loader.load(
      "a.txt", LoadKind::Text,
      {[&](uint64_t, uint64_t) {
         ++progressCalls;
         loader.cancel(h);
       },
       [&](LoadedFile&) { ++o.completions; }, [&](const std::string&) { ++o.failures; }});
  ASSERT_TRUE(RunLoopDriver::runUntil([&] { return progressCalls > 0; }));
  // The worker may still have a completion on its way: give it every chance to arrive.
  ASSERT_TRUE(RunLoopDriver::flush(single));
  EXPECT_EQ(progressCalls, 1);
  EXPECT_FALSE(o.ended());
}

TEST_F(FileLoaderTest, BuffersAndEmbeddedResourcesUseTheSameDecoders) {
  FileLoader loader(_pool, _paths);
  Outcome png, svg, font, missing;
  // With Auto, the name given to a buffer serves only for its extension; "drawing" below has none
  // and needs its kind spelled out.
  loader.loadBuffer("inline.png", ImageFixtures::png(3, 3, true), LoadKind::Auto, record(png));
  // Width 40 with height 0 keeps the proportions: 20x10 becomes 40x20. The red half then spans x =
  // 0 to 19, so (5, 5) is red and (35, 5) is clear.
  loader.loadBuffer("drawing", kSvg, LoadKind::Svg, record(svg), LoadOptions{40, 0});
  loader.loadEmbedded("fonts/Cinzel-Bold.ttf", LoadKind::Bytes, record(font));
  loader.loadEmbedded("no/such/resource.png", LoadKind::Auto, record(missing));
  ASSERT_TRUE(RunLoopDriver::runUntil(
      [&] { return png.ended() && svg.ended() && font.ended() && missing.ended(); }));
  ASSERT_EQ(png.completions, 1);
  EXPECT_TRUE(png.file.bitmap->transparent());
  // A buffer keeps its name as given, whereas a file reports its full path.
  EXPECT_EQ(png.file.path, "inline.png");
  ASSERT_EQ(svg.completions, 1);
  EXPECT_EQ(svg.file.bitmap->width(), 40);
  EXPECT_EQ(svg.file.bitmap->height(), 20);
  EXPECT_EQ(svg.file.bitmap->getPixel32(5, 5), 0xFFFF0000u);
  EXPECT_EQ(svg.file.bitmap->getPixel32(35, 5), 0u);
  ASSERT_EQ(font.completions, 1);
  std::string_view embedded = EmbeddedResources::get("fonts/Cinzel-Bold.ttf");
  ASSERT_FALSE(embedded.empty());
  EXPECT_EQ(font.file.bytes->size(), embedded.size());
  EXPECT_EQ(font.progress.back().first, embedded.size());
  EXPECT_EQ(missing.failures, 1);
}

TEST_F(FileLoaderTest, AnAddedKindDecodesOnAWorkerAndFinishesOnTheUiThread) {
  DecoderRegistry registry;
  const auto ui = std::this_thread::get_id();
  // Both files decode at once, on two workers.
  std::mutex decodedMutex;
  std::vector<std::thread::id> decodedOn;
  std::thread::id finishedOn;
  // Registered in upper case but matched by menu.lyt, so case does not matter in extensions.
  registry.mapExtension("LYT", LoadKind::Layout);
  // The first function decodes on a worker and leaves its result in `out.object`; the second runs
  // on the UI thread and replaces it with the finished object.
  registry.setDecoder(
      LoadKind::Layout,
      {[&](std::string_view data, const LoadOptions&, LoadedFile& out, std::string& error) {
         {
           std::lock_guard<std::mutex> lock(decodedMutex);
           decodedOn.push_back(std::this_thread::get_id());
         }
         if (data.substr(0, 4) != "LYT1") {
           error = "not a layout";
           return false;
         }
         // Stored as std::string, the exact type the second function must name, since
         // std::any_cast throws on any other. The header check above guarantees that at least four
         // characters can be skipped.
         out.object = std::string(data.substr(4));
         return true;
       },
       [&](LoadedFile& out, std::string&) {
         finishedOn = std::this_thread::get_id();
         out.object = "built:" + std::any_cast<std::string>(out.object);
         return true;
       }});
  _dir.write("menu.lyt", "LYT1menu");
  _dir.write("broken.lyt", "????");
  FileLoader loader(_pool, _paths, registry);
  Outcome good, bad;
  loader.load("menu.lyt", LoadKind::Auto, record(good));
  loader.load("broken.lyt", LoadKind::Auto, record(bad));
  ASSERT_TRUE(RunLoopDriver::runUntil([&] { return good.ended() && bad.ended(); }));
  ASSERT_EQ(good.completions, 1);
  EXPECT_EQ(good.file.kind, LoadKind::Layout);
  EXPECT_EQ(std::any_cast<std::string>(good.file.object), "built:menu");
  // Both files reach the decoder, the broken one too, so two thread ids are recorded.
  ASSERT_EQ(decodedOn.size(), 2u);
  for (std::thread::id worker : decodedOn) EXPECT_NE(worker, ui);
  EXPECT_EQ(finishedOn, ui);
  EXPECT_EQ(bad.failures, 1);
  EXPECT_NE(bad.error.find("not a layout"), std::string::npos);
}

TEST_F(FileLoaderTest, FilesLargerThanTheBoundFailWithoutBeingRead) {
  _dir.write("ten.txt", "0123456789");
  _dir.write("huge.bin", "");
  // Sparse: past the default bound without using the disk.
  std::filesystem::resize_file(_dir.file("huge.bin"), RegularFile::DEFAULT_MAX_BYTES + 1);
  FileLoader loader(_pool, _paths);
  Outcome fits, over, huge;
  LoadOptions ten, nine;
  // The bound is inclusive: ten bytes load with a limit of 10 and fail with a limit of 9.
  ten.maxBytes = 10;
  nine.maxBytes = 9;
  loader.load("ten.txt", LoadKind::Text, record(fits), ten);
  loader.load("ten.txt", LoadKind::Text, record(over), nine);
  loader.load("huge.bin", LoadKind::Bytes, record(huge));
  ASSERT_TRUE(
      RunLoopDriver::runUntil([&] { return fits.ended() && over.ended() && huge.ended(); }));
  EXPECT_EQ(fits.completions, 1);
  EXPECT_EQ(fits.file.text, "0123456789");
  EXPECT_EQ(over.failures, 1);
  EXPECT_EQ(huge.failures, 1);
  // Refused before any byte was read: no progress was ever reported.
  EXPECT_TRUE(huge.progress.empty());
  EXPECT_NE(huge.error.find("huge.bin"), std::string::npos) << huge.error;
}

TEST_F(FileLoaderTest, LargePicturesKeepTheirBytesAfterTheFileAndTheLoaderAreGone) {
  // Noise compresses badly: a picture file of a few hundred KiB, as the deck's faces are.
  auto noise = [](int x, int y) {
    // A repeatable hash of the position. Unsigned arithmetic wraps by definition, and the shift by
    // 8 leaves 24 bits for the colour under an opaque alpha.
    uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    h ^= h >> 13;
    return 0xFF000000u | (h * 2246822519u >> 8);
  };
  const std::string big = ImageFixtures::jpeg(700, 500, noise);
  ASSERT_GT(big.size(), 256u * 1024);
  TempDir elsewhere;  // outside the application folder
  _dir.write("face.jpg", big);
  elsewhere.write("face.jpg", big);
  _dir.write("small.png", ImageFixtures::png(9, 7, true));
  auto eager = ImageDecoder::decode(big);
  ASSERT_TRUE(eager);
  // Reference pixels from a direct decode, copied so that they do not depend on `eager`.
  const std::vector<uint32_t> expected(eager->data(), eager->data() + 700 * 500);

  Outcome inside, outside, small;
  {
    FileLoader loader(_pool, _paths);
    loader.load("face.jpg", LoadKind::Auto, record(inside));
    loader.load(elsewhere.file("face.jpg"), LoadKind::Auto, record(outside));
    loader.load("small.png", LoadKind::Auto, record(small));
    ASSERT_TRUE(RunLoopDriver::runUntil(
        [&] { return inside.ended() && outside.ended() && small.ended(); }));
  }
  ASSERT_EQ(inside.completions, 1);
  ASSERT_EQ(outside.completions, 1);
  ASSERT_EQ(small.completions, 1);
  EXPECT_EQ(inside.progress.back(), std::make_pair(uint64_t(big.size()), uint64_t(big.size())));
  // The pictures alone hold the bytes now; the files go, one replaced by other bytes.
  std::shared_ptr<BitmapData> fromInside = std::move(inside.file.bitmap);
  std::shared_ptr<BitmapData> fromOutside = std::move(outside.file.bitmap);
  // Clears what else the Outcome held from the load, so nothing there can keep the bytes alive for
  // the picture.
  inside = Outcome{};
  outside = Outcome{};
  std::filesystem::remove(_dir.file("face.jpg"));
  elsewhere.write("face.jpg", ImageFixtures::jpeg(4, 4));
  for (const auto& picture : {fromInside, fromOutside}) {
    // Must come before data(), which decodes the picture: until then only the compressed bytes are
    // held.
    EXPECT_FALSE(picture->decoded());
    ASSERT_TRUE(picture->source());
    EXPECT_EQ(picture->source()->compressed(), big);
    const uint32_t* p = std::as_const(*picture).data();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(p, p + 700 * 500), expected);
  }
  EXPECT_EQ(small.file.bitmap->width(), 9);
  EXPECT_TRUE(small.file.bitmap->transparent());
}
