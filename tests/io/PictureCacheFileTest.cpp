/*
 * Saves one set of pictures with no extra thread, with one and with three, and expects the same
 * bytes in each file. The pictures compute their pixels on demand and note the thread that asked,
 * so a save shows both what it wrote and where the decoding ran. Each file is also loaded again
 * and its pixels compared with the source.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/display/BitmapData.h"
#include "platform/io/PictureCacheFile.h"

using namespace platform;

namespace {

// The threads that decoded some pictures.
struct Decoders {
  std::mutex lock;
  std::set<std::thread::id> ids;
};

// Pixels that tell entries and rows apart.
class Gradient : public PictureSource {
 public:
  Gradient(int w, int h, uint32_t seed, Decoders& decoders)
      : _w(w), _h(h), _seed(seed), _decoders(decoders) {}
  std::vector<uint32_t> decode() const override {
    {
      // Several saving threads may decode at once, and a std::set takes no concurrent inserts. The
      // block ends the lock before the pixels are computed.
      std::lock_guard guard(_decoders.lock);
      _decoders.ids.insert(std::this_thread::get_id());
    }
    std::vector<uint32_t> p(size_t(_w) * _h);
    // The product is cut to 32 bits and the top byte forced to 0xFF. With seed 2, pixel 0 is
    // 0xFF000002.
    for (size_t i = 0; i < p.size(); ++i) p[i] = 0xFF000000u | uint32_t(i * 2654435761u + _seed);
    return p;
  }
  std::string_view compressed() const override { return "gradient"; }

 private:
  int _w, _h;
  uint32_t _seed;
  Decoders& _decoders;
};

}  // namespace

TEST(PictureCacheFile, ASaveOnTheCallingThreadWritesTheSameFileAsOneOnThreadsOfItsOwn) {
  Decoders decoders;
  std::map<std::string, PictureCacheFile::Entry> entries;
  for (int i = 0; i < 7; ++i) {
    PictureCacheFile::Entry e;
    e.sourceSize = 100 + i;
    e.sourceHash = 7000 + i;
    e.width = 5 + i;
    e.height = 3 + i;
    e.pixels = std::make_shared<Gradient>(e.width, e.height, uint32_t(i), decoders);
    entries["Card-" + std::to_string(i)] = e;
  }
  TempDir dir;
  std::vector<std::string> files;
  for (unsigned threads : {0u, 1u, 3u}) {
    SCOPED_TRACE(threads);
    const std::string path = dir.file("cache-" + std::to_string(threads));
    // The comparison at the end of a round decodes on this thread and so adds its id. Left in,
    // that id would fail the next round's check.
    decoders.ids.clear();
    ASSERT_TRUE(PictureCacheFile::save(path, entries, nullptr, threads));
    // With none, no thread is started: what a forked child needs.
    if (threads == 0) {
      EXPECT_EQ(decoders.ids, std::set<std::thread::id>{std::this_thread::get_id()});
    } else {
      EXPECT_EQ(decoders.ids.count(std::this_thread::get_id()), 0u);
    }
    auto read = PictureCacheFile::load(path);
    ASSERT_EQ(read.size(), entries.size());
    for (const auto& [name, e] : entries) {
      ASSERT_TRUE(read.count(name));
      EXPECT_EQ(read[name].pixels->decode(), e.pixels->decode()) << name;
    }
    files.push_back(dir.read("cache-" + std::to_string(threads)));
  }
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(files[0], files[2]);
  // A stop already given ends a save on the calling thread too, and leaves no file.
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(PictureCacheFile::save(dir.file("stopped"), entries, &stop, 0));
  EXPECT_FALSE(dir.exists("stopped"));
}
