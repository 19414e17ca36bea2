/*
 * Works out the application, storage, cache and configuration folders and turns file names into
 * paths below them. The constructor takes the defaults from the environment, and the setters
 * replace them with absolute paths that have no slash at the end. Setting the storage folder also
 * resets the cache and configuration folders, so it has to come before the setters of those two.
 * resolve() and resolveInStorage() only put strings together, while cacheFile() and configFile()
 * touch the disk: both make the folder, and cacheFile() may move an old file.
 */
#include "platform/io/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/base/InstalledData.h"
#include "platform/io/IoState.h"

namespace platform {

namespace {

std::string join(const std::string& folder, const std::string& path) {
  // With an empty path the folder comes back as it is, without the slash that appending an empty
  // path would add.
  if (path.empty()) return folder;
  if (path.front() == '/') return path;
  if (folder.empty()) return path;
  return (std::filesystem::path(folder) / path).string();
}

// The root "/" is kept, because the loop stops at one character; "/data//" becomes "/data".
// cacheFile() compares folders as strings, so one folder must not have two spellings.
std::string stripTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // No usable $HOME (services, some sandboxes): ask the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; 16384 bytes are taken then.
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives 0 with a null result, so both are tested. The strings of the
  // entry lie in `buffer`, and the returned string copies the folder before that goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] == '/')
    return result->pw_dir;
  return {};
}

}  // namespace

AppPaths::AppPaths()
    : _applicationFolder(defaultApplicationFolder()),
      _storageFolder(defaultStorageFolder()),
      _cacheFolder(defaultCacheFolder()),
      _configFolder(defaultConfigFolder()) {}

AppPaths& AppPaths::shared() {
  return IoState::current().paths;
}

namespace {
// Folders are kept absolute, so paths resolved below them do not depend on the working folder.
std::string absolute(std::string folder) {
  if (folder.empty() || folder[0] == '/') return folder;
  std::error_code ec;
  auto abs = std::filesystem::absolute(folder, ec);
  // Normalising can leave a slash at the end ("data/." gives ".../data/"), so the setters strip it
  // afterwards.
  return ec ? folder : abs.lexically_normal().string();
}
}  // namespace

void AppPaths::setApplicationFolder(std::string folder) {
  _applicationFolder = stripTrailingSlash(absolute(std::move(folder)));
}

void AppPaths::setStorageFolder(std::string folder) {
  _storageFolder = stripTrailingSlash(absolute(std::move(folder)));
  _cacheFolder = _configFolder = _storageFolder;
}

void AppPaths::setCacheFolder(std::string folder) {
  _cacheFolder = stripTrailingSlash(absolute(std::move(folder)));
}

void AppPaths::setConfigFolder(std::string folder) {
  _configFolder = stripTrailingSlash(absolute(std::move(folder)));
}

namespace {
std::string fileIn(const std::string& folder, const std::string& name) {
  // join() would give the bare name here, a file in the working folder; the empty string tells the
  // caller there is no place for it.
  if (folder.empty()) return {};
  std::error_code ec;
  // An error is not reported from here: the path is returned all the same, and the failure shows
  // when the file is opened.
  std::filesystem::create_directories(folder, ec);
  return join(folder, name);
}
}  // namespace

std::string AppPaths::cacheFile(const std::string& name) const {
  std::string path = fileIn(_cacheFolder, name);
  if (path.empty() || _storageFolder.empty() || _storageFolder == _cacheFolder) return path;
  namespace fs = std::filesystem;
  const fs::path old = join(_storageFolder, name);
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link in the storage folder is left where
  // it is. A file already in the cache folder wins over the old one.
  if (!fs::is_regular_file(fs::symlink_status(old, ec)) || fs::exists(path, ec)) return path;
  fs::rename(old, path, ec);
  if (ec) {
    // Another file system: a whole copy first, then the old one goes.
    const std::string part = path + ".tmp";
    // The copy is made under another name beside the target, so `path` never names a half-copied
    // file. The old file goes only after the rename has succeeded.
    if (fs::copy_file(old, part, fs::copy_options::overwrite_existing, ec) && !ec) {
      fs::rename(part, path, ec);
      if (!ec) fs::remove(old, ec);
    }
    if (ec) fs::remove(part, ec);
  }
  return path;
}

std::string AppPaths::configFile(const std::string& name) const {
  return fileIn(_configFolder, name);
}

std::string AppPaths::resolve(const std::string& path) const {
  return join(_applicationFolder, path);
}

std::string AppPaths::resolveInStorage(const std::string& path) const {
  return join(_storageFolder, path);
}

std::string AppPaths::defaultApplicationFolder() {
  return InstalledData::folderHolding(InstalledData::executableFolder(), "Assets");
}

namespace {
// $`variable`/soltarin, or ~/`underHome`/soltarin.
std::string xdgFolder(const char* variable, const char* underHome) {
  const char* xdg = std::getenv(variable);
  // The XDG rules say a relative value is to be ignored.
  if (xdg && xdg[0] == '/') return join(stripTrailingSlash(xdg), "soltarin");
  std::string home = homeFolder();
  if (!home.empty()) return join(join(stripTrailingSlash(home), underHome), "soltarin");
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  // Without a variable or a home folder the data, cache and configuration defaults are all this
  // one folder, so cacheFile() has nothing to move between them.
  return join(ec ? std::string(".") : cwd.string(), ".soltarin");
}
}  // namespace

std::string AppPaths::defaultStorageFolder() {
  return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string AppPaths::defaultCacheFolder() {
  return xdgFolder("XDG_CACHE_HOME", ".cache");
}

std::string AppPaths::defaultConfigFolder() {
  return xdgFolder("XDG_CONFIG_HOME", ".config");
}

// Unlike defaultConfigFolder(), this does not fall back to the working folder, and
// setConfigFolder() has no effect on it.
std::string AppPaths::userConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return join(stripTrailingSlash(xdg), "soltarin");
  std::string home = homeFolder();
  return home.empty() ? std::string() : join(stripTrailingSlash(home), ".config/soltarin");
}

}  // namespace platform

namespace platform {

std::string AppPaths::documentsFolder() {
  const std::string home = homeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && config[0] == '/' ? std::string(config) : home + "/.config") +
                           "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (in && std::getline(in, line)) {
    // The form xdg-user-dirs writes: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // The size test matters for a line that ends right after the opening quote: that quote would
    // pass as the closing one, and the length computed below would wrap around.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Papers" with the home folder /home/u becomes "/home/u/Papers"; 5 is the length of
    // "$HOME".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    std::error_code ec;
    // A value that is not an existing folder does not end the search: a later line with the same
    // key may still serve.
    if (!value.empty() && value[0] == '/' && std::filesystem::is_directory(value, ec))
      return stripTrailingSlash(value);
  }
  return home.empty() ? std::string(".") : home;
}

}  // namespace platform
