/*
 * Checks where the program looks for its own files, its data, its cache and its configuration.
 * Folders set on an AppPaths object are compared with the defaults taken from the environment,
 * which ScopedEnv changes and then puts back. The last case works on real files, because asking
 * for a cache file can move one there from the data folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/io/AppPaths.h"

using namespace platform;

namespace {

// Replaces environment variables for one test.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value is copied before the change, since the text
  // getenv points to may not outlive it.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Undone newest first, because a name may have been set several times. With XDG_DATA_HOME set
  // three times in one case, going forwards would end on a value from the middle of the test.
  ~ScopedEnv() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace

TEST(AppPaths, ResolvesRelativePathsAgainstTheirFolder) {
  AppPaths paths;
  paths.setApplicationFolder("/opt/soltarin/");
  paths.setStorageFolder("/home/u/.local/share/soltarin");
  // The trailing slash is dropped, so joined paths do not get two. An absolute path is returned as
  // given, and an empty one means the folder itself.
  EXPECT_EQ(paths.applicationFolder(), "/opt/soltarin");
  EXPECT_EQ(paths.resolve("Assets/Card-01.jpg"), "/opt/soltarin/Assets/Card-01.jpg");
  EXPECT_EQ(paths.resolve("/etc/hosts"), "/etc/hosts");
  EXPECT_EQ(paths.resolve(""), "/opt/soltarin");
  EXPECT_EQ(paths.resolveInStorage("AppStatus.json"),
            "/home/u/.local/share/soltarin/AppStatus.json");
}

TEST(AppPaths, Defaults) {
  // On Linux this link names the running program, here the test itself.
  EXPECT_EQ(AppPaths::defaultApplicationFolder(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  ScopedEnv env;
  env.set("HOME", "/home/someone");
  env.set("XDG_DATA_HOME", "/data/xdg/");
  EXPECT_EQ(AppPaths::defaultStorageFolder(), "/data/xdg/soltarin");
  // The XDG rules demand absolute paths, so a relative value counts as unset and HOME decides.
  env.set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(AppPaths::defaultStorageFolder(), "/home/someone/.local/share/soltarin");
  env.set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(AppPaths().storageFolder(), "/home/someone/.local/share/soltarin");
}

TEST(AppPaths, CacheAndConfigurationFollowTheXdgFoldersOrAGivenStorageFolder) {
  ScopedEnv env;
  env.set("HOME", "/home/someone");
  env.set("XDG_CACHE_HOME", "/var/cache/u/");
  env.set("XDG_CONFIG_HOME", "relative/ignored");
  AppPaths paths;
  // No storage folder was set on this object, so the environment decides for the cache and the
  // configuration separately.
  EXPECT_EQ(paths.cacheFolder(), "/var/cache/u/soltarin");
  EXPECT_EQ(paths.configFolder(), "/home/someone/.config/soltarin");
  env.set("XDG_CACHE_HOME", nullptr);
  EXPECT_EQ(AppPaths::defaultCacheFolder(), "/home/someone/.cache/soltarin");
  // A folder given for the data holds everything, so that runs on different folders share
  // nothing.
  paths.setStorageFolder("/tmp/run-1/");
  EXPECT_EQ(paths.cacheFolder(), "/tmp/run-1");
  EXPECT_EQ(paths.configFolder(), "/tmp/run-1");
}

TEST(AppPaths, AThumbnailFileLeftInTheDataFolderMovesToTheCacheNeverLost) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("soltarin-paths-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  auto write = [](const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  };
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  AppPaths paths;
  paths.setStorageFolder((root / "data").string());
  paths.setCacheFolder((root / "cache").string());
  paths.setConfigFolder((root / "config").string());
  write(root / "data" / "Thumbnails.bin", "old thumbnails");
  write(root / "data" / "AppStatus.json", "{}");

  // The call does more than build a path: it creates the cache folder and moves a file of that
  // name over from the data folder. Other files there, such as AppStatus.json, are left alone.
  EXPECT_EQ(paths.cacheFile("Thumbnails.bin"), (root / "cache" / "Thumbnails.bin").string());
  EXPECT_EQ(read(root / "cache" / "Thumbnails.bin"), "old thumbnails");
  EXPECT_FALSE(fs::exists(root / "data" / "Thumbnails.bin"));
  EXPECT_TRUE(fs::exists(root / "data" / "AppStatus.json"));

  // One already in the cache wins; the other stays where it is.
  write(root / "data" / "Thumbnails.bin", "older still");
  // Called for its effect only: with both files present, neither may be overwritten or deleted.
  paths.cacheFile("Thumbnails.bin");
  EXPECT_EQ(read(root / "cache" / "Thumbnails.bin"), "old thumbnails");
  EXPECT_TRUE(fs::exists(root / "data" / "Thumbnails.bin"));

  EXPECT_EQ(paths.configFile("Window.json"), (root / "config" / "Window.json").string());
  // Asking for the path has created the folder, so a caller can write to it at once.
  EXPECT_TRUE(fs::is_directory(root / "config"));
  fs::remove_all(root);
}
