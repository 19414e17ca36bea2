/*
 * Loads the embedded loading layout, finds the progress bar inside it and then tells the caller
 * that start-up may continue. Success and failure both leave a valid _loadingScreen and run the
 * callback, so start-up does not depend on the layout. The bar and the message are raw pointers
 * into that clip and stay null when the layout lacks them, which the other methods check.
 */
#include "app/Screen/ScreenLoading.h"

#include <algorithm>

#include "app/EmbeddedAssets.h"
#include "platform/io/FileLoader.h"
#include "platform/io/LayoutLoader.h"

namespace app {

void ScreenLoading::initScreen(std::function<void()> pCallbackFunction) {
  // Stored before the load begins, so that either handler finds it however soon it runs.
  _callbackFunction = std::move(pCallbackFunction);
  platform::LayoutLoader::install();
  platform::FileLoader::Callbacks cb;
  cb.onComplete = _guard.guard([this](platform::LoadedFile& f) {
    // The pointer form of any_cast gives null for another type instead of throwing; an empty clip
    // then takes the layout's place.
    auto def = std::any_cast<std::shared_ptr<platform::LayoutDefinition>>(&f.object);
    _loadingScreen = def && *def ? (*def)->instantiate() : std::make_shared<platform::MovieClip>();
    _liteMessage = _loadingScreen->getChildByName("txtLiteMessage");
    if (_liteMessage) _liteMessage->setVisible(false);
    if (auto* bar = dynamic_cast<platform::DisplayObjectContainer*>(
            _loadingScreen->getChildByName("LoadingBarMC")))
      _progressBar = dynamic_cast<platform::MovieClip*>(bar->getChildByName("LoadingBarFGMC"));
    if (_progressBar) _progressBar->gotoAndStop(1);
    addChild(_loadingScreen);
    if (_callbackFunction) _callbackFunction();
  });
  // Without its layout the screen stays empty, and start-up goes on.
  cb.onFailure = _guard.guard([this](const std::string&) {
    _loadingScreen = std::make_shared<platform::MovieClip>();
    addChild(_loadingScreen);
    if (_callbackFunction) _callbackFunction();
  });
  platform::FileLoader::shared().loadEmbedded(EmbeddedAssets::LOADING_SCREEN,
                                              platform::LoadKind::Layout, cb);
}

void ScreenLoading::setProgress(int pProgress) {
  pProgress = std::clamp(pProgress, 0, 100);
  // The percentage doubles as the frame number, and frames count from 1: 0 and 1 both show frame
  // 1, 42 shows frame 42 and 150 is clamped to 100.
  if (_progressBar) _progressBar->gotoAndStop(std::max(1, pProgress));
}

void ScreenLoading::hideProgressBar() {
  if (_liteMessage) _liteMessage->setVisible(false);
  // Hides the whole bar container, not just the moving part that setProgress drives.
  if (_loadingScreen)
    if (auto* bar = _loadingScreen->getChildByName("LoadingBarMC")) bar->setVisible(false);
}

}  // namespace app
