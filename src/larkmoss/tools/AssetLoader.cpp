/*
 * Reads the XML catalogue of assets and loads its files phase by phase into dictionaries that the
 * getters look up by name. loadAssetsList fills assetsListXML; loadForPhase picks the entries
 * still needed and queues them in filesToLoad; startFiles keeps a limited number running, and each
 * end passes through fileEnded, which starts the next or completes the phase. A failed file does
 * not stop the others: it only sets errorsOccurred, so the completion callback alone does not mean
 * success. Callbacks given to the file loader are guarded against the loader's own end.
 */
#include "larkmoss/tools/AssetLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "larkmoss/tools/ServiceOwner.h"
#include "platform/anim/Tween.h"
#include "platform/base/StringHelpers.h"
#include "platform/io/AppPaths.h"
#include "platform/io/LayoutDefinition.h"
#include "platform/io/LayoutLoader.h"

namespace larkmoss::tools {

namespace {

// What the run adds to every new loader (the assets built into the program), and the engine
// that picks a waiting text.
struct LoaderSetup {
  std::function<void(AssetLoader&)> embeddedHook;
  std::mt19937 waitingTextPick{std::random_device{}()};
};

LoaderSetup& loaderSetup() {
  return ServiceOwner::current().configuration().section<LoaderSetup>();
}

std::function<void(AssetLoader&)>& embeddedHook() {
  return loaderSetup().embeddedHook;
}

// Reads leading digits only: "12px" gives 12, while a missing or non-numeric attribute gives 0.
int64_t toInt(const char* s) {
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  return end == s ? 0 : v;
}

// Gives "png" for "Cover.PNG". A four-letter extension is cut too: "a.jpeg" gives "peg", which
// startFile treats as a picture.
std::string lastThree(const std::string& path) {
  return platform::StringHelpers::lower(path.size() >= 3 ? path.substr(path.size() - 3) : path);
}

// The search resumes after the inserted text, so a replacement that contains `from` cannot loop
// for ever.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

}  // namespace

AssetLoader& AssetLoader::getInstance() {
  return *ServiceOwner::current().obtain<AssetLoader>(
      [] { return std::make_shared<AssetLoader>(Token{}); });
}

AssetLoader::AssetLoader() {
  throw std::logic_error("Error: Instantiation failed. Use getInstance() instead of new.");
}

// The hook runs while the loader is still being made, so it must work on the reference it gets and
// not call getInstance().
AssetLoader::AssetLoader(Token)
    : _files(&platform::FileLoader::shared()), _filesLifetime(_files->lifetime()) {
  platform::LayoutLoader::install();
  if (embeddedHook()) embeddedHook()(*this);
}

// The file loader is not owned here and may go first, so its lifetime is checked before _files is
// used.
AssetLoader::~AssetLoader() {
  // Loads still running are stopped; their completions are guarded in any case.
  if (!_filesLifetime.expired())
    for (auto h : _pending) _files->cancel(h);
}

void AssetLoader::resetInstance() {
  ServiceOwner::current().drop<AssetLoader>();
}

void AssetLoader::setEmbeddedAssetsHook(std::function<void(AssetLoader&)> hook) {
  embeddedHook() = std::move(hook);
}

// A registered name counts as loaded: entriesToLoad then skips the catalogue entry of that name.
void AssetLoader::registerAsset(const std::string& name, std::shared_ptr<AssetFile> file) {
  filesLoadedDict[name] = std::move(file);
}

// A failed read or an unusable catalogue leaves an empty document, not null, and pCallback still
// runs. The difference matters: null makes loadForPhase wait, while an empty document lets the
// phase complete with no entries.
void AssetLoader::loadAssetsList(const std::string& pFileName, Callback pCallback) {
  errorsOccurred = false;
  auto done = _guard.guard([this, pCallback](std::shared_ptr<pugi::xml_document> doc) {
    std::string error;
    if (doc && !isUsableCatalogue(*doc, error)) doc.reset();
    assetsListXML = doc ? doc : std::make_shared<pugi::xml_document>();
    if (!doc) errorsOccurred = true;
    if (pCallback) pCallback();
  });
  platform::FileLoader::Callbacks cb;
  cb.onComplete = [done](platform::LoadedFile& f) mutable { done(f.xml); };
  cb.onFailure = [done](const std::string&) mutable { done(nullptr); };
  platform::LoadOptions options;
  options.maxBytes = MAX_CATALOGUE_BYTES;
  _pending.push_back(_files->load(pFileName, platform::LoadKind::Xml, cb, options));
}

void AssetLoader::loadForPhase(const std::string& pPhase, Callback pOnLoadCompletedCallBack,
                               TextCallback pUpdateLoadingText, TextCallback pUpdateWaitingText,
                               ProgressCallback pUpdateProgress, bool pWriteToDisk,
                               bool pSkipExistingFiles) {
  // A null callback keeps the one set earlier, for instance through setOnLoadCompletedCallBack.
  if (pOnLoadCompletedCallBack) _onLoadCompleted = pOnLoadCompletedCallBack;
  errorsOccurred = false;
  wasAborted = false;
  numberOfFilesLoaded = 0;
  nbCurrentFilesLoading = 0;
  _updateLoadingText = pUpdateLoadingText;
  _updateWaitingText = pUpdateWaitingText;
  _updateProgress = pUpdateProgress;
  _writeToDisk = pWriteToDisk;

  if (pUpdateWaitingText) {
    std::string text;
    if (!waitingTexts.empty()) {
      text = waitingTexts[std::uniform_int_distribution<size_t>(
          0, waitingTexts.size() - 1)(loaderSetup().waitingTextPick)];
    }
    pUpdateWaitingText(text);
  }

  // The catalogue has not arrived: the same call is repeated after a short delay until it has.
  if (!assetsListXML) {
    platform::Tween::delayedCall(0.1, _guard.guard([=, this] {
      loadForPhase(pPhase, pOnLoadCompletedCallBack, pUpdateLoadingText, pUpdateWaitingText,
                   pUpdateProgress, pWriteToDisk, pSkipExistingFiles);
    }));
    return;
  }

  for (auto& file : entriesToLoad(pPhase, pSkipExistingFiles)) filesToLoad.push_back(file);

  if (!filesToLoad.empty()) {
    numberOfFilesToLoad = int(filesToLoad.size());
    startFiles();
  } else {
    // Nothing to load: the completion callback runs before loadForPhase returns.
    completePhase();
  }
}

std::vector<std::shared_ptr<AssetFile>> AssetLoader::entriesToLoad(const std::string& pPhase,
                                                                   bool pSkipExistingFiles) const {
  std::vector<std::shared_ptr<AssetFile>> entries;
  if (!assetsListXML) return entries;
  for (pugi::xpath_node xn : assetsListXML->select_nodes("//file")) {
    pugi::xml_node n = xn.node();
    std::string required = n.attribute("required").as_string();
    // Boot entries not loaded yet join whatever phase is asked for. They are stored under pPhase,
    // so cleanPhase(pPhase) drops them as well.
    if (required != pPhase && required != "Boot") continue;
    std::string name = n.attribute("name").as_string();
    std::string classname = n.attribute("classname").as_string();
    if (filesLoadedDict.count(name) || (!classname.empty() && classesDict.count(classname)))
      continue;
    if (pSkipExistingFiles && existsInStorage(name)) continue;
    std::string path = n.attribute("path").as_string();
    std::string preferred = n.attribute("preferredCachePath").as_string();
    if (!preferred.empty() && existsInStorage(preferred)) path = "Cache://" + preferred;
    entries.push_back(
        std::make_shared<AssetFile>(name, expand(path), n.attribute("MD5CheckSum").as_string(),
                                    toInt(n.attribute("size").as_string()), classname,
                                    n.attribute("isMusicLooping").as_string(),
                                    toInt(n.attribute("timestamp").as_string()), pPhase));
    entries.back()->fileSlices = platform::EdgeInsets::parse(n.attribute("slice").as_string());
  }
  return entries;
}

bool AssetLoader::isUsableCatalogue(const pugi::xml_document& pCatalogue, std::string& pError) {
  // Counted without building the whole node set, and given up as soon as there are too many.
  int entries = 0;
  // Walks the tree depth first without recursion, so deep nesting costs no stack: first child,
  // else next sibling, else the nearest ancestor's next sibling. Climbing past the document node
  // gives a null node and ends the loop.
  for (pugi::xml_node n = pCatalogue.first_child(); n;) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "file" &&
        ++entries > MAX_CATALOGUE_ENTRIES) {
      pError = "more than " + std::to_string(MAX_CATALOGUE_ENTRIES) + " entries";
      return false;
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return true;
}

// The callback is taken out before it runs: it may start another phase and set a new one, which
// must not be cleared afterwards. A repeated completion then finds nothing to call.
void AssetLoader::completePhase() {
  Callback cb = std::move(_onLoadCompleted);
  _onLoadCompleted = nullptr;
  if (cb) cb();
}

std::string AssetLoader::expand(std::string path) const {
  replaceAll(path, "Cache://", _cachePath);
  replaceAll(path, "EmbeddedPath://", _embeddedPath);
  return path;
}

bool AssetLoader::existsInStorage(const std::string& name) const {
  if (name.empty()) return false;
  // With an error code the check answers false on a file system error instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(platform::AppPaths::shared().resolveInStorage(name), ec);
}

// filesToLoad holds waiting and running files together, the running ones at its end, so the next
// to start sits just before them. With A B C D E and none running, E starts, then D; if D ends
// first, the queue is A B C E with one running, and index 4 - 1 - 1 = 2 picks C.
void AssetLoader::startFiles() {
  while (int(filesToLoad.size()) > nbCurrentFilesLoading) {
    size_t index = filesToLoad.size() - 1 - size_t(nbCurrentFilesLoading);
    auto file = filesToLoad[index];
    // After an abort waiting files are dropped one by one; running ones stay until they end, and
    // the last of them completes the phase.
    if (wasAborted) {
      filesToLoad.erase(filesToLoad.begin() + long(index));
      continue;
    }
    if (_updateLoadingText) _updateLoadingText("Chargement: " + file->fileName);
    filesCurrentlyLoading.push_back(file);
    ++nbCurrentFilesLoading;
    startFile(file);
    if (nbCurrentFilesLoading >= MAX_SIMULTANEOUS_FILES_LOADING) break;
  }
  if (filesToLoad.empty()) completePhase();
}

void AssetLoader::startFile(const std::shared_ptr<AssetFile>& file) {
  std::string ext = lastThree(file->filePath);
  platform::LoadKind kind;
  // Files meant for the disk are fetched as raw bytes whatever their extension, so they are
  // written unchanged.
  if (ext == "bin" || _writeToDisk)
    kind = platform::LoadKind::Bytes;
  else if (ext == "xml")
    kind = platform::LoadKind::Xml;
  else if (ext == "mp3" || ext == "wav")
    kind = platform::LoadKind::Sound;
  else if (ext == "lyt")
    kind = platform::LoadKind::Layout;
  else if (ext == "svg")
    kind = platform::LoadKind::Svg;
  else
    kind = platform::LoadKind::Picture;
  // Copied because a later loadForPhase may change _writeToDisk before this file arrives.
  bool writeToDisk = _writeToDisk;

  platform::FileLoader::Callbacks cb;
  // Progress counts whole files, not bytes: 2 of 8 ended well gives 25, however far the current
  // one is. The byte count is kept for the size check before writing.
  cb.onProgress = _guard.guard([this, file](uint64_t loaded, uint64_t) {
    file->fileCurrentSizeLoaded = int64_t(loaded);
    if (_updateProgress && numberOfFilesToLoad > 0)
      _updateProgress(numberOfFilesLoaded * 100.0 / numberOfFilesToLoad);
  });
  cb.onComplete = _guard.guard([this, file, kind, writeToDisk](platform::LoadedFile& f) {
    switch (kind) {
      case platform::LoadKind::Bytes:
        file->fileByteArray = f.bytes;
        if (writeToDisk) {
          // Written only if the bytes reported by progress match the catalogue's size. A mismatch
          // or failed write sets errorsOccurred, yet the file still counts as loaded, with its
          // bytes in memory.
          if (file->fileCurrentSizeLoaded == file->fileSize && f.bytes) {
            std::ofstream out(platform::AppPaths::shared().resolveInStorage(file->fileName),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(f.bytes->data()), long(f.bytes->size()));
            if (!out) errorsOccurred = true;
          } else {
            errorsOccurred = true;
          }
        }
        break;
      case platform::LoadKind::Xml:
        file->fileXml = f.xml;
        break;
      case platform::LoadKind::Sound:
        file->fileSound = f.bytes;
        break;
      case platform::LoadKind::Layout: {
        // The pointer form of any_cast gives null for another type instead of throwing, and the
        // file then ends as failed.
        auto def = std::any_cast<std::shared_ptr<platform::LayoutDefinition>>(&f.object);
        if (!def || !*def) return fileEnded(file, false);
        file->fileLayout = *def;
        file->fileSwf = (*def)->instantiate();
        // A class name of "A,B" registers both names for the same definition, leaving out any the
        // layout does not define.
        if (!file->fileClassName.empty())
          for (auto& c : platform::StringHelpers::split(file->fileClassName, ','))
            if ((*def)->definesClass(c)) classesDict[c] = *def;
        break;
      }
      default:
        file->fileBitmap = f.bitmap;
        if (file->fileBitmap && file->fileSlices.any())
          file->fileBitmap->setSlices(file->fileSlices);
        break;
    }
    fileEnded(file, true);
  });
  cb.onFailure = _guard.guard([this, file](const std::string&) { fileEnded(file, false); });
  _pending.push_back(_files->load(file->filePath, kind, cb));
}

// The file leaves the queue and the running count drops before startFiles is called, because its
// index is worked out from both.
void AssetLoader::fileEnded(const std::shared_ptr<AssetFile>& file, bool ok) {
  filesToLoad.erase(std::remove(filesToLoad.begin(), filesToLoad.end(), file), filesToLoad.end());
  filesCurrentlyLoading.erase(
      std::remove(filesCurrentlyLoading.begin(), filesCurrentlyLoading.end(), file),
      filesCurrentlyLoading.end());
  --nbCurrentFilesLoading;
  if (ok) {
    filesLoadedDict[file->fileName] = file;
    ++numberOfFilesLoaded;
  } else {
    errorsOccurred = true;
  }
  startFiles();
}

std::shared_ptr<platform::BitmapData> AssetLoader::getBitmap(const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it == filesLoadedDict.end() ? nullptr : it->second->fileBitmap;
}

// Each call returns the same clip, made once at load; getClass gives the definition from which
// further ones can be made.
platform::MovieClipPtr AssetLoader::getSwf(const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it == filesLoadedDict.end() ? nullptr : it->second->fileSwf;
}

std::shared_ptr<pugi::xml_document> AssetLoader::getXML(const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it == filesLoadedDict.end() ? nullptr : it->second->fileXml;
}

std::shared_ptr<const std::vector<uint8_t>> AssetLoader::getByteArray(
    const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it == filesLoadedDict.end() ? nullptr : it->second->fileByteArray;
}

std::shared_ptr<const std::vector<uint8_t>> AssetLoader::getSound(const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it == filesLoadedDict.end() ? nullptr : it->second->fileSound;
}

bool AssetLoader::isMusicLooping(const std::string& pName) const {
  auto it = filesLoadedDict.find(pName);
  return it != filesLoadedDict.end() && it->second->isMusicLooping;
}

std::shared_ptr<platform::LayoutDefinition> AssetLoader::getClass(
    const std::string& pClassName) const {
  auto it = classesDict.find(pClassName);
  return it == classesDict.end() ? nullptr : it->second;
}

std::shared_ptr<platform::LayoutDefinition> AssetLoader::getMCClass(
    const std::string& pClassName) const {
  return getClass(pClassName);
}

// Inserted at the front because startFiles expects running files at the end. If others are queued,
// it waits for their endings to reach it; only an otherwise empty queue is started here.
void AssetLoader::loadAsset(const std::string& assetName, const std::string& assetPath) {
  filesToLoad.insert(filesToLoad.begin(),
                     std::make_shared<AssetFile>(assetName, assetPath, "", 0, "", "", 0, ""));
  if (filesToLoad.size() == 1) {
    numberOfFilesToLoad = 1;
    startFiles();
  }
}

void AssetLoader::setOnLoadCompletedCallBack(Callback pCallback) {
  if (pCallback) _onLoadCompleted = std::move(pCallback);
}

// Bitmaps are disposed even if something else still holds them, so whatever shows this phase's
// pictures must be done with them first.
void AssetLoader::cleanPhase(const std::string& pPhase) {
  for (auto it = filesLoadedDict.begin(); it != filesLoadedDict.end();) {
    if (it->second->loadingPhase == pPhase) {
      if (it->second->fileBitmap) it->second->fileBitmap->dispose();
      it->second->fileXml.reset();
      it = filesLoadedDict.erase(it);
    } else {
      ++it;
    }
  }
}

// Counts only entries of exactly this phase, loaded or not; unlike entriesToLoad it adds no Boot
// entries.
AssetsListInfo AssetLoader::getAssetsListInfo(const std::string& pPhase) const {
  AssetsListInfo info;
  if (!assetsListXML) return info;
  info.version = assetsListXML->child("files").attribute("version").as_double(0);
  for (pugi::xpath_node xn : assetsListXML->select_nodes("//file")) {
    pugi::xml_node n = xn.node();
    if (std::string(n.attribute("required").as_string()) != pPhase) continue;
    ++info.numOfFiles;
    // Sizes are the catalogue's word: a total beyond the largest number stays there.
    int64_t size = toInt(n.attribute("size").as_string());
    // On overflow the built-in stores a wrapped sum, which is replaced by a limit. Both terms then
    // have the same sign, so the sign of size tells which limit.
    if (__builtin_add_overflow(info.totalSize, size, &info.totalSize))
      info.totalSize = size > 0 ? INT64_MAX : INT64_MIN;
    info.maxTimestamp = std::max(info.maxTimestamp, toInt(n.attribute("timestamp").as_string()));
  }
  return info;
}

// Only raises the flag: no running load is cancelled, and the completion callback still comes. The
// next loadForPhase clears it.
void AssetLoader::abortLoading() {
  wasAborted = true;
}

void AssetLoader::setCachePath(const std::string& pPath) {
  _cachePath = pPath.empty() || pPath.back() == '/' ? pPath : pPath + "/";
}

void AssetLoader::setEmbeddedPath(const std::string& pPath) {
  _embeddedPath = pPath.empty() || pPath.back() == '/' ? pPath : pPath + "/";
}

}  // namespace larkmoss::tools
