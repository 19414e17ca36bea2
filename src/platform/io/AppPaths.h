#pragma once

#include <string>

namespace platform {

// Where the application's files are: the application folder (holding Assets/) and the private
// storage folder (records, downloaded files). Both default to the platform's places and can be
// replaced, e.g. by the command line or by tests.
class AppPaths {
 public:
  AppPaths();

  // The instance the application runs with.
  static AppPaths& shared();

  const std::string& applicationFolder() const { return _applicationFolder; }
  void setApplicationFolder(std::string folder);
  const std::string& storageFolder() const { return _storageFolder; }
  void setStorageFolder(std::string folder);

  // An absolute path stays as it is; a relative one is taken below the application folder.
  std::string resolve(const std::string& path) const;
  // The same, below the storage folder.
  std::string resolveInStorage(const std::string& path) const;

  // The folder holding Assets/: the running executable's own, or the data folder of the prefix
  // it is installed in.
  static std::string defaultApplicationFolder();
  // $XDG_DATA_HOME/soltarin when that is an absolute path, else ~/.local/share/soltarin.
  static std::string defaultStorageFolder();
  // Where files made for the user go: the documents folder of the XDG user dirs
  // ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_DOCUMENTS_DIR) when it is a folder, else the home
  // folder.
  static std::string documentsFolder();
  // The user's preferences: $XDG_CONFIG_HOME/soltarin when that is an absolute path, else
  // ~/.config/soltarin; empty when there is no home folder.
  static std::string configFolder();

 private:
  std::string _applicationFolder;
  std::string _storageFolder;
};

}  // namespace platform
