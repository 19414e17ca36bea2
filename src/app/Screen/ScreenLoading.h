#pragma once

#include <functional>

#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/MovieClip.h"
#include "platform/events/LifeGuard.h"

namespace app {

// The loading screen: the title picture with a progress bar, shown while the boot phase of the
// catalogue loads.
class ScreenLoading : public Screen, public larkmoss::tools::Singleton<ScreenLoading> {
 public:
  using Singleton<ScreenLoading>::instance;

  // Decodes the built-in loading layout; `pCallbackFunction` runs once it is on this screen.
  void initScreen(std::function<void()> pCallbackFunction);
  void setLoadingText(const std::string& pText) {}
  void setWaitingText(const std::string& pText) {}
  // Whole percent, clamped to 0..100; 0 shows the first frame.
  void setProgress(int pProgress);
  void hideProgressBar();
  void onOpen() override {}
  void cleanup() override {}

  const platform::MovieClipPtr& loadingScreenLayout() const { return _loadingScreen; }
  platform::MovieClip* progressBar() const { return _progressBar; }

 private:
  friend class larkmoss::tools::Singleton<ScreenLoading>;
  ScreenLoading() = default;

  platform::MovieClipPtr _loadingScreen;
  platform::MovieClip* _progressBar = nullptr;
  platform::DisplayObject* _liteMessage = nullptr;
  std::function<void()> _callbackFunction;
  platform::LifeGuard _guard;
};

}  // namespace app
