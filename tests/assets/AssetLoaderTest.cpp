/*
 * Runs the asset loader against real files: the fixture builds a temporary folder with a
 * catalogue, assets and a storage folder, and points the application paths at it. A typical test
 * loads the catalogue, waits for its callback, asks for a phase, then steps headless frames until
 * a completion flag turns true. The loader is a shared instance, so a test that needs a fresh one
 * calls resetInstance and fetches it again. Between them the tests cover queue order, failures,
 * file kinds, stored copies, aborting, lifetime and catalogue limits.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>

#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"

using namespace larkmoss::tools;
namespace fs = std::filesystem;

namespace {

// A 1 x 1 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
    0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Members are destroyed in reverse order, so services goes before host. The lifetime test further
// down turns that order round on purpose.
struct AssetLoaderTest : testing::Test {
  fs::path dir;
  platform::HeadlessHost host;
  ServiceOwner services;

  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    // Leftovers of an earlier process with the same id are removed first, because a stray file in
    // storage can change what gets loaded.
    dir = fs::temp_directory_path() / ("soltarin-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Both subfolders must exist before a test writes, since opening an output stream does not
    // create folders. Storage lies inside dir, so TearDown removes it too.
    fs::create_directories(dir / "Assets");
    fs::create_directories(dir / "storage");
    platform::AppPaths::shared().setApplicationFolder(dir.string());
    platform::AppPaths::shared().setStorageFolder((dir / "storage").string());
  }
  void TearDown() override { fs::remove_all(dir); }
  // The path is relative to dir. Binary mode keeps the bytes unchanged, and the temporary stream
  // is closed at the end of the statement, so the file is complete before a load can open it.
  void write(const std::string& rel, const std::string& data) {
    std::ofstream(dir / rel, std::ios::binary) << data;
  }
  void writePng(const std::string& rel) {
    // The length is passed because the picture contains zero bytes; built from the pointer alone,
    // the string would end at the first of them.
    write(rel, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  }
  // Replaces the previous catalogue, so one test can use several in turn. The entries are pasted
  // in as raw markup, and an empty version leaves the attribute out altogether.
  void catalogue(const std::string& files, const std::string& version = "") {
    write("Assets/Assets.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<files" +
                                   (version.empty() ? "" : " version=\"" + version + "\"") + ">" +
                                   files + "</files>");
  }
  // Nothing is escaped, so names and paths must be plain XML attribute text. The declared size is
  // 11637 whatever the file really holds, which the write-to-disk test relies on to get a
  // mismatch.
  static std::string entry(const std::string& name, const std::string& path,
                           const std::string& phase = "Boot", const std::string& extra = "") {
    return "<file name=\"" + name + "\" path=\"" + path + "\" required=\"" + phase +
           "\" size=\"11637\" MD5CheckSum=\"x\" " + extra + "/>";
  }
  // Runs frames until `done` or a bound; loads finish on worker threads meanwhile.
  void runUntil(const std::function<bool()>& done) {
    // The bound turns a load that never finishes into a failure instead of a hang. The condition
    // is evaluated many times, and once more after the loop, so it must be free of side effects.
    for (int i = 0; i < 3000 && !done(); ++i) {
      platform::RunLoop::main().waitForWork(0.002);
      host.step();
    }
    // A fatal assertion leaves only this helper, so after a timeout the calling test still goes on
    // to its own checks.
    ASSERT_TRUE(done());
  }
};

}  // namespace

TEST_F(AssetLoaderTest, TwelveEntriesStartFromTheEndTenAtATimeAndAFailureDoesNotBlock) {
  std::string files;
  for (int i = 1; i <= 12; ++i) {
    std::string name = "Pic" + std::to_string(i);
    files += entry(name, "Assets/" + name + ".png");
    if (i != 5) writePng("Assets/" + name + ".png");  // Pic5 is missing
  }
  catalogue(files);
  auto& loader = AssetLoader::getInstance();
  bool listed = false, done = false;
  loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  // The catalogue has to be in before the phase is asked for; otherwise the request would go into
  // its waiting and retrying path and start no file yet.
  runUntil([&] { return listed; });

  std::vector<std::string> started;
  std::vector<double> progress;
  int inFlightAtStart = -1;
  loader.loadForPhase(
      "Boot", [&] { done = true; }, [&](const std::string& t) { started.push_back(t); }, nullptr,
      [&](double p) { progress.push_back(p); });
  // Read before any frame is run, so no finished load has been able to free a slot: this is the
  // number started by the call itself.
  inFlightAtStart = loader.nbCurrentFilesLoading;
  EXPECT_EQ(inFlightAtStart, 10);
  ASSERT_EQ(started.size(), 10u);
  // The queue is taken from its end: i = 0 expects Pic12 and i = 9 expects Pic3. Pic2 and Pic1 are
  // left for slots that come free later.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(started[i], "Chargement: Pic" + std::to_string(12 - i));
  runUntil([&] { return done; });
  ASSERT_EQ(started.size(), 12u);
  EXPECT_EQ(started[10], "Chargement: Pic2");
  EXPECT_EQ(started[11], "Chargement: Pic1");
  EXPECT_TRUE(loader.errorsOccurred);
  // Twelve entries less the missing Pic5. The phase still completes, so a failed file must give
  // its slot back and count as finished.
  EXPECT_EQ(loader.numberOfFilesLoaded, 11);
  EXPECT_EQ(loader.getBitmap("Pic5"), nullptr);
  ASSERT_NE(loader.getBitmap("Pic12"), nullptr);
  EXPECT_EQ(loader.getBitmap("Pic12"), loader.getBitmap("Pic12"));  // the same object
  EXPECT_EQ(loader.getBitmap("Pic12")->width(), 1);
  for (double p : progress) EXPECT_LT(p, 100.0);  // a failed file keeps it short of 100
}

TEST_F(AssetLoaderTest, PhaseWaitsForTheCatalogueAndAnEmptyPhaseCompletesAtOnce) {
  // The second entry belongs to another phase. Its file exists, so a null result for it later can
  // only mean that it was not asked for.
  catalogue(entry("Data", "Assets/data.XML") + entry("Later", "Assets/l.png", "Other"));
  write("Assets/data.XML", "<root><a/></root>");
  writePng("Assets/l.png");
  auto& loader = AssetLoader::getInstance();
  int waits = 0;
  bool done = false;
  // Asked before the catalogue: retried every 100 ms, each time with an empty waiting text.
  loader.loadForPhase(
      "Boot", [&] { done = true; }, nullptr,
      [&](const std::string& t) {
        EXPECT_EQ(t, "");
        ++waits;
      },
      nullptr);
  // The first waiting call comes from inside loadForPhase, before any time has passed.
  EXPECT_EQ(waits, 1);
  // 0.35 s covers the retries at 0.1, 0.2 and 0.3 s, which with the first call makes 1 + 3 = 4.
  host.advance(0.35);
  EXPECT_EQ(waits, 4);
  EXPECT_FALSE(done);
  // No callback is given here: the pending phase request has to notice the catalogue by its own
  // retry.
  loader.loadAssetsList("Assets/Assets.xml");
  runUntil([&] { return done; });
  ASSERT_NE(loader.getXML("Data"), nullptr);  // upper-case extension still read as XML
  EXPECT_TRUE(loader.getXML("Data")->child("root").child("a"));
  EXPECT_EQ(loader.getBitmap("Data"), nullptr);
  EXPECT_EQ(loader.getBitmap("Later"), nullptr);  // another phase

  // Everything of "Boot" is loaded: asking again finds nothing to do and completes at once.
  bool again = false;
  loader.loadForPhase(
      "Boot", [&] { again = true; }, nullptr, nullptr, nullptr);
  // Checked without running a frame, so the completion callback must have been called before
  // loadForPhase returned.
  EXPECT_TRUE(again);
  AssetsListInfo info = loader.getAssetsListInfo("Other");
  EXPECT_EQ(info.numOfFiles, 1);
  // The total comes from the size attribute in the catalogue, not from the file, which is only the
  // tiny picture above.
  EXPECT_EQ(info.totalSize, 11637);
}

// A catalogue that cannot be read still calls back and leaves a document that is not null but has
// no entries. Callers are therefore not left waiting, and only errorsOccurred tells this case from
// a catalogue that is really empty.
TEST_F(AssetLoaderTest, MissingCatalogueCountsAsEmptyAndUnknownNamesGiveNothing) {
  auto& loader = AssetLoader::getInstance();
  bool listed = false, done = false;
  loader.loadAssetsList("Assets/none.xml", [&] { listed = true; });
  runUntil([&] { return listed; });
  EXPECT_TRUE(loader.errorsOccurred);
  ASSERT_NE(loader.assetsListXML, nullptr);
  loader.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr);
  // With no entries there is nothing to wait for, so the phase completes inside the call.
  EXPECT_TRUE(done);
  EXPECT_EQ(loader.getBitmap("x"), nullptr);
  EXPECT_EQ(loader.getSwf("x"), nullptr);
  EXPECT_EQ(loader.getXML("x"), nullptr);
  EXPECT_EQ(loader.getByteArray("x"), nullptr);
  EXPECT_EQ(loader.getSound("x"), nullptr);
  EXPECT_FALSE(loader.isMusicLooping("x"));
  EXPECT_THROW(AssetLoader(), std::logic_error);
  // The check above proves only the exception type; catching it by hand gives access to the
  // message.
  try {
    AssetLoader direct;
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Error: Instantiation failed. Use getInstance() instead of new.");
  }
}

// The kind follows from the last three characters of the path: "mp3" gives a sound, "peg" from
// .jpeg a picture, and "bin" bytes.
TEST_F(AssetLoaderTest, KindsByLastThreeLettersAndWriteToDisk) {
  catalogue(entry("Blob", "Assets/blob.bin") +
            entry("Song", "Assets/song.mp3", "Boot", "isMusicLooping=\"true\"") +
            entry("Photo", "Assets/photo.jpeg") + entry("Short", "Assets/short.dat"));
  write("Assets/blob.bin", std::string("\x01\x02\x03", 3));
  // Three characters are enough here because the test asks only for a sound object and never plays
  // it.
  write("Assets/song.mp3", "ID3");
  writePng("Assets/photo.jpeg");  // "peg" goes to the picture decoder, which reads the content
  write("Assets/short.dat", "12345");
  auto& loader = AssetLoader::getInstance();
  bool listed = false, done = false;
  loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  runUntil([&] { return listed; });
  loader.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr);
  runUntil([&] { return done; });
  ASSERT_NE(loader.getByteArray("Blob"), nullptr);
  EXPECT_EQ(loader.getByteArray("Blob")->size(), 3u);
  EXPECT_NE(loader.getSound("Song"), nullptr);
  EXPECT_TRUE(loader.isMusicLooping("Song"));
  EXPECT_NE(loader.getBitmap("Photo"), nullptr);

  // With write-to-disk every entry is loaded as bytes; sizes that do not match are errors
  // and are not written.
  AssetLoader::resetInstance();
  // The new instance knows nothing of the first one's catalogue, so the list is loaded again
  // before the phase. The old reference must not be used after the reset.
  auto& l2 = AssetLoader::getInstance();
  listed = done = false;
  l2.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  runUntil([&] { return listed; });
  // The last argument turns on writing to disk. Photo, a picture in the first half of the test, is
  // now expected among the byte arrays.
  l2.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr, true);
  runUntil([&] { return done; });
  EXPECT_TRUE(l2.errorsOccurred);
  // A size mismatch is reported as an error, yet the bytes stay available in memory.
  EXPECT_NE(l2.getByteArray("Photo"), nullptr);
  // Short holds 5 bytes against the declared 11637, so no file of that name may appear in storage.
  EXPECT_FALSE(fs::exists(dir / "storage" / "Short"));
}

TEST_F(AssetLoaderTest, SchemesPreferredCopiesSkippingAbortAndCleaning) {
  writePng("storage/Cached.png");
  writePng("Assets/Fresh.png");
  writePng("storage/Copy.png");
  writePng("Assets/Skipped.png");
  // The file carries the bare entry name without .png, because skipping looks for the entry's name
  // in storage and not for its path.
  std::ofstream(dir / "storage" / "Skipped") << "already here";
  // Four ways to find a file: Cached names the cache folder by its scheme, Preferred has a stored
  // copy but no packaged file, Fresh is packaged only, and Skipped is packaged but already has a
  // namesake in storage.
  catalogue(entry("Cached", "Cache://Cached.png") +
            entry("Preferred", "Assets/Missing.png", "Boot", "preferredCachePath=\"Copy.png\"") +
            entry("Fresh", "Assets/Fresh.png") + entry("Skipped", "Assets/Skipped.png"));
  auto& loader = AssetLoader::getInstance();
  loader.setCachePath((dir / "storage").string());  // a final "/" is added
  EXPECT_EQ(loader._cachePath, (dir / "storage").string() + "/");
  bool listed = false, done = false;
  loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  runUntil([&] { return listed; });
  // The last argument asks for entries already present in storage to be skipped; write-to-disk,
  // just before it, stays off.
  loader.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr, false, true);
  runUntil([&] { return done; });
  EXPECT_NE(loader.getBitmap("Cached"), nullptr);
  EXPECT_NE(loader.getBitmap("Fresh"), nullptr);
  EXPECT_EQ(loader.getBitmap("Skipped"), nullptr);  // a file of that name is in storage
  // The stored copy is read instead of the missing packaged file.
  ASSERT_NE(loader.getBitmap("Preferred"), nullptr);
  EXPECT_EQ(loader.filesLoadedDict.at("Preferred")->filePath,
            (dir / "storage" / "Copy.png").string());
  EXPECT_EQ(loader.filesLoadedDict.at("Fresh")->loadingPhase, "Boot");

  // cleanPhase releases the phase's pictures and forgets them.
  auto fresh = loader.getBitmap("Fresh");
  loader.cleanPhase("Boot");
  EXPECT_EQ(loader.getBitmap("Fresh"), nullptr);
  EXPECT_TRUE(fresh->disposed());

  // loadAsset puts a file at the front of the queue and starts it when it is alone there.
  AssetLoader::resetInstance();
  auto& l2 = AssetLoader::getInstance();
  bool phase = false;
  l2.setOnLoadCompletedCallBack([&] { phase = true; });
  // No catalogue has been loaded into this instance, so a single file can be loaded without one,
  // and the completion callback still fires.
  l2.loadAsset("Extra", "Assets/Fresh.png");
  runUntil([&] { return l2.getBitmap("Extra") != nullptr; });
  EXPECT_TRUE(phase);

  // Aborting drops the entries that have not started; those in flight still arrive.
  AssetLoader::resetInstance();
  std::string many;
  // Fourteen entries against ten slots: M14 down to M5 start at once, and M4 down to M1 are still
  // queued when the abort comes.
  for (int i = 1; i <= 14; ++i) {
    writePng("Assets/M" + std::to_string(i) + ".png");
    many += entry("M" + std::to_string(i), "Assets/M" + std::to_string(i) + ".png");
  }
  catalogue(many);
  auto& l3 = AssetLoader::getInstance();
  listed = done = false;
  l3.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
  runUntil([&] { return listed; });
  l3.loadForPhase(
      "Boot", [&] { done = true; }, nullptr, nullptr, nullptr);
  // Called before any frame is run, so exactly ten loads are in flight. The phase callback must
  // still come once they have arrived.
  l3.abortLoading();
  runUntil([&] { return done; });
  EXPECT_EQ(l3.numberOfFilesLoaded, 10);
  EXPECT_EQ(l3.getBitmap("M1"), nullptr);
  EXPECT_NE(l3.getBitmap("M14"), nullptr);
}

// The services are dropped after the runtime they loaded through here (a test owner made
// first): the loader's pending loads must not be cancelled on a loader that is gone.
TEST(AssetLoaderLifetime, ALoaderOutlivingItsRuntimeLetsGoSafely) {
  ServiceOwner services;
  bool listed = false;
  {
    platform::HeadlessHost host;
    // No frame is run inside the block, so the load is still pending when the host is destroyed.
    // The callback must not fire then, nor during the reset that follows.
    AssetLoader::getInstance().loadAssetsList("Assets/Missing.xml", [&] { listed = true; });
  }
  services.reset();
  EXPECT_FALSE(listed);
}

// A catalogue of 600,000 entries (50 MB) took 37 s and 609 MB before the first screen: each entry
// is loaded and kept. Beyond the bounds the catalogue counts as damaged and nothing is queued.
TEST_F(AssetLoaderTest, CataloguesBeyondTheBoundsAreRefusedAsDamaged) {
  // Builds n small entries that share one path. Reserving about 90 bytes for each avoids regrowing
  // a string that reaches some 50 MB in the largest case.
  auto entries = [&](int n) {
    std::string files;
    files.reserve(size_t(n) * 90);
    for (int i = 0; i < n; ++i) files += entry("f" + std::to_string(i), "Assets/f.png");
    return files;
  };
  // The limit is inclusive: a catalogue of exactly MAX_CATALOGUE_ENTRIES is accepted, and one more
  // entry gets the whole catalogue refused rather than cut short.
  struct Case {
    const char* name;
    int entries;
    bool usable;
  } cases[] = {
      {"at the bound", AssetLoader::MAX_CATALOGUE_ENTRIES, true},
      {"one entry more", AssetLoader::MAX_CATALOGUE_ENTRIES + 1, false},
      {"600,000 entries", 600000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetLoader::resetInstance();
    catalogue(entries(c.entries));
    auto& loader = AssetLoader::getInstance();
    bool arrived = false;
    loader.loadAssetsList("Assets/Assets.xml", [&] { arrived = true; });
    runUntil([&] { return arrived; });
    EXPECT_EQ(loader.errorsOccurred, !c.usable);
    // A refused catalogue still leaves a document in place, so the two queries below can be made
    // and report nothing.
    ASSERT_TRUE(loader.assetsListXML);
    EXPECT_EQ(loader.entriesToLoad("Boot").size(), c.usable ? size_t(c.entries) : 0u);
    EXPECT_EQ(loader.getAssetsListInfo("Boot").numOfFiles, c.usable ? c.entries : 0);
  }
  // The bound on entries holds however short they are, and so does the one on bytes.
  std::string doc;
  // The <= makes one entry more than the maximum.
  for (int i = 0; i <= AssetLoader::MAX_CATALOGUE_ENTRIES; ++i) doc += "<file/>";
  pugi::xml_document tiny;
  // The document must parse first, so that the refusal below comes from the number of entries and
  // not from broken markup.
  ASSERT_TRUE(tiny.load_string(("<files>" + doc + "</files>").c_str()));
  std::string error;
  EXPECT_FALSE(AssetLoader::isUsableCatalogue(tiny, error));
  EXPECT_NE(error.find("1024"), std::string::npos) << error;
  // One entry is far below the entry limit. The comment alone has as many spaces as the byte limit
  // allows, so the markup around it takes the file over.
  catalogue(entry("a", "Assets/a.png") + "<!--" +
            std::string(size_t(AssetLoader::MAX_CATALOGUE_BYTES), ' ') + "-->");
  AssetLoader::resetInstance();
  auto& loader = AssetLoader::getInstance();
  bool arrived = false;
  loader.loadAssetsList("Assets/Assets.xml", [&] { arrived = true; });
  runUntil([&] { return arrived; });
  EXPECT_TRUE(loader.errorsOccurred);
  EXPECT_TRUE(loader.entriesToLoad("Boot").empty());
}
