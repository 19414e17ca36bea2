#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "larkmoss/tools/AssetFile.h"
#include "larkmoss/tools/AssetsListInfo.h"
#include "platform/events/LifeGuard.h"
#include "platform/io/FileLoader.h"

namespace larkmoss::tools {

// Loads the entries of the asset catalogue by phase, at most MAX_SIMULTANEOUS_FILES_LOADING at
// a time, and keeps every loaded asset by name for the whole run. Getters hand out the loaded
// object itself, never a copy.
class AssetLoader {
  struct Token {};

 public:
  static constexpr int MAX_SIMULTANEOUS_FILES_LOADING = 10;
  // Every entry is loaded before the screens are made and kept for the whole run, so a
  // catalogue is a list of tens of files; one far beyond these bounds is refused as damaged
  // rather than loaded for minutes into gigabytes.
  static constexpr int MAX_CATALOGUE_ENTRIES = 1024;
  static constexpr uint64_t MAX_CATALOGUE_BYTES = uint64_t(1) << 20;
  using Callback = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;
  using ProgressCallback = std::function<void(double)>;

  static AssetLoader& getInstance();
  // Creating the loader directly fails: use getInstance().
  AssetLoader();
  explicit AssetLoader(Token);
  ~AssetLoader();
  // Drops the instance and everything it loaded (tests).
  static void resetInstance();
  // Called by the constructor with the registry (puts the built-in assets in it).
  static void setEmbeddedAssetsHook(std::function<void(AssetLoader&)> hook);

  void loadAssetsList(const std::string& pFileName, Callback pCallback = nullptr);
  void loadForPhase(const std::string& pPhase, Callback pOnLoadCompletedCallBack,
                    TextCallback pUpdateLoadingText, TextCallback pUpdateWaitingText,
                    ProgressCallback pUpdateProgress, bool pWriteToDisk = false,
                    bool pSkipExistingFiles = false);

  std::shared_ptr<platform::BitmapData> getBitmap(const std::string& pName) const;
  platform::MovieClipPtr getSwf(const std::string& pName) const;
  std::shared_ptr<pugi::xml_document> getXML(const std::string& pName) const;
  std::shared_ptr<const std::vector<uint8_t>> getByteArray(const std::string& pName) const;
  std::shared_ptr<const std::vector<uint8_t>> getSound(const std::string& pName) const;
  bool isMusicLooping(const std::string& pName) const;
  // A layout class: each call of its instantiate() builds a new clip.
  std::shared_ptr<platform::LayoutDefinition> getClass(const std::string& pClassName) const;
  std::shared_ptr<platform::LayoutDefinition> getMCClass(const std::string& pClassName) const;

  void loadAsset(const std::string& assetName, const std::string& assetPath);
  void setOnLoadCompletedCallBack(Callback pCallback);
  void cleanPhase(const std::string& pPhase);
  AssetsListInfo getAssetsListInfo(const std::string& pPhase) const;
  // The entries of the catalogue that loadForPhase would queue now, in catalogue order.
  std::vector<std::shared_ptr<AssetFile>> entriesToLoad(const std::string& pPhase,
                                                        bool pSkipExistingFiles = false) const;
  // False (with `pError`) for a document that is no catalogue this loader takes.
  static bool isUsableCatalogue(const pugi::xml_document& pCatalogue, std::string& pError);
  void abortLoading();
  void setCachePath(const std::string& pPath);
  void setEmbeddedPath(const std::string& pPath);

  // Puts a loaded entry into the registry under its name (built-in assets).
  void registerAsset(const std::string& name, std::shared_ptr<AssetFile> file);

  std::shared_ptr<pugi::xml_document> assetsListXML;
  bool errorsOccurred = false;
  bool wasAborted = false;
  std::vector<std::shared_ptr<AssetFile>> filesToLoad;
  std::vector<std::shared_ptr<AssetFile>> filesCurrentlyLoading;
  int nbCurrentFilesLoading = 0;
  int numberOfFilesToLoad = 0;
  int numberOfFilesLoaded = 0;
  // The registry: entries under their names, and layout classes under their class names.
  std::map<std::string, std::shared_ptr<AssetFile>> filesLoadedDict;
  std::map<std::string, std::shared_ptr<platform::LayoutDefinition>> classesDict;
  std::string _cachePath;
  std::string _embeddedPath;
  std::vector<std::string> waitingTexts;

 private:
  void startFiles();
  void startFile(const std::shared_ptr<AssetFile>& file);
  void fileEnded(const std::shared_ptr<AssetFile>& file, bool ok);
  void completePhase();
  std::string expand(std::string path) const;
  bool existsInStorage(const std::string& name) const;

  Callback _onLoadCompleted;
  TextCallback _updateLoadingText;
  TextCallback _updateWaitingText;
  ProgressCallback _updateProgress;
  bool _writeToDisk = false;
  // The loader of the runtime this one was made in, and whether it still stands.
  platform::FileLoader* _files = nullptr;
  std::weak_ptr<const void> _filesLifetime;
  std::vector<platform::FileLoader::Handle> _pending;
  platform::LifeGuard _guard;
};

}  // namespace larkmoss::tools
