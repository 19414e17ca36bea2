/*
 * Checks how AppPaths joins relative paths to its folders and how it picks the defaults, with the
 * environment changed for one test and then put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/io/AppPaths.h"

using namespace platform;

namespace {

// Replaces environment variables for one test.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old value before the change, since setenv may invalidate the pointer from getenv.
    // An empty optional means the variable was not set.
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Goes backwards because a name can be saved more than once: XDG_DATA_HOME is set three times
    // below, and its first saved value, the original, must be restored last.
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
  // The closing slash is dropped, so joined paths get a single separator.
  EXPECT_EQ(paths.applicationFolder(), "/opt/soltarin");
  EXPECT_EQ(paths.resolve("Assets/Card-01.jpg"), "/opt/soltarin/Assets/Card-01.jpg");
  EXPECT_EQ(paths.resolve("/etc/hosts"), "/etc/hosts");
  EXPECT_EQ(paths.resolve(""), "/opt/soltarin");
  EXPECT_EQ(paths.resolveInStorage("AppStatus.json"),
            "/home/u/.local/share/soltarin/AppStatus.json");
}

TEST(AppPaths, Defaults) {
  EXPECT_EQ(AppPaths::defaultApplicationFolder(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  ScopedEnv env;
  env.set("HOME", "/home/someone");
  env.set("XDG_DATA_HOME", "/data/xdg/");
  EXPECT_EQ(AppPaths::defaultStorageFolder(), "/data/xdg/soltarin");
  env.set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(AppPaths::defaultStorageFolder(), "/home/someone/.local/share/soltarin");
  env.set("XDG_DATA_HOME", nullptr);
  // A new object starts with the default folder, here the one under HOME as the other variable is
  // unset.
  EXPECT_EQ(AppPaths().storageFolder(), "/home/someone/.local/share/soltarin");
}
