#pragma once

#include <string>

namespace platform {

// Where the application's files are: the application folder (holding Assets/), the private
// storage folder (records, downloaded files), the cache folder (what can be made again) and the
// configuration folder (the window's size and place). They default to the platform's places
// (the XDG folders) and can be replaced, e.g. by the command line or by tests; a storage folder
// given that way holds the cache and the configuration too, so that runs on different folders
// share nothing.
class AppPaths {
 public:
  AppPaths();

  // The instance the application runs with.
  static AppPaths& shared();

  const std::string& applicationFolder() const { return _applicationFolder; }
  void setApplicationFolder(std::string folder);
  const std::string& storageFolder() const { return _storageFolder; }
  void setStorageFolder(std::string folder);

  const std::string& cacheFolder() const { return _cacheFolder; }
  void setCacheFolder(std::string folder);
  const std::string& configFolder() const { return _configFolder; }
  void setConfigFolder(std::string folder);

  // The path of the cache file `name`, its folder made. A file of that name that an older
  // version kept in the storage folder is moved there first (copied, then removed, across
  // file systems), so it is never lost; "" when there is no cache folder.
  std::string cacheFile(const std::string& name) const;
  // The path of the configuration file `name`, its folder made; "" when there is none.
  std::string configFile(const std::string& name) const;

  // An absolute path stays as it is; a relative one is taken below the application folder.
  std::string resolve(const std::string& path) const;
  // The same, below the storage folder.
  std::string resolveInStorage(const std::string& path) const;

  // The folder holding Assets/: the running executable's own, or the data folder of the prefix
  // it is installed in.
  static std::string defaultApplicationFolder();
  // $XDG_DATA_HOME/soltarin when that is an absolute path, else ~/.local/share/soltarin.
  static std::string defaultStorageFolder();
  // $XDG_CACHE_HOME/soltarin, else ~/.cache/soltarin.
  static std::string defaultCacheFolder();
  // $XDG_CONFIG_HOME/soltarin, else ~/.config/soltarin.
  static std::string defaultConfigFolder();
  // Where files made for the user go: the documents folder of the XDG user dirs
  // ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_DOCUMENTS_DIR) when it is a folder, else the home
  // folder.
  static std::string documentsFolder();
  // The user's preferences whatever the data folder: $XDG_CONFIG_HOME/soltarin when that is an
  // absolute path, else ~/.config/soltarin; empty when there is no home folder.
  static std::string userConfigFolder();

 private:
  std::string _applicationFolder;
  std::string _storageFolder;
  std::string _cacheFolder;
  std::string _configFolder;
};

}  // namespace platform
