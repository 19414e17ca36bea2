#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "larkmoss/tools/ServerMessage.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace platform {
class RatingPrompt;
class RecordStore;
}  // namespace platform

namespace app {

// The root container: every screen is added to it. It runs the start-up sequence from the
// splash to the main menu and owns the close button.
class oEngine : public platform::Sprite {
 public:
  oEngine();
  ~oEngine() override;
  // The constructor's steps need a shared owner; use this.
  static std::shared_ptr<oEngine> create();

  void exitApp();
  // What the start-up found missing (empty when the screens could be made).
  const std::vector<std::string>& missingAssets() const { return _missing; }
  bool running() const { return _running; }
  // The app-rating prompt set up at start-up; none without the service.
  platform::RatingPrompt* ratingPrompt() const { return _ratingPrompt.get(); }

  // The catalogue entries no screen asks for; start-up goes on without them.
  static bool isOptionalAsset(const std::string& pName);
  // Points the main menu's buttons at the screens they open, once the screens are made.
  static void connectMainMenu();
  // Gives the screens made so far the main menu they cover while open and go back to, and the
  // toolbar they show their buttons in.
  static void connectScreens();

 private:
  void construct();
  void addedToStage();
  void _doInit();
  void loadingScreenInit();
  void _loadBootPhase();
  void _onAssetsLoaded();
  void _onLoadComplete();
  // What the menu does not show, once it has been drawn (at once when asked for sooner): the
  // thumbnails checked against their faces, the other screens, the thumbnails' store and the
  // maker's message. Once.
  void _completeStart();
  void _setUpRatingPrompt();
  void _displayServerMessage(const std::optional<larkmoss::tools::ServerMessage>& pMessageData);
  void _onChoice1();
  std::vector<std::string> _findMissingAssets() const;

  std::shared_ptr<platform::Bitmap> _splashScreen;
  std::string _messageURL;
  std::vector<std::string> _missing;
  std::vector<platform::Subscription> _appListeners;
  platform::Subscription _addedListener;
  platform::Subscription _closeListener;
  bool _catalogueRead = false;
  bool _loadingScreenShown = false;
  bool _running = false;
  bool _startCompleted = false;
  std::unique_ptr<platform::RecordStore> _ratingStore;
  std::unique_ptr<platform::RatingPrompt> _ratingPrompt;
  platform::LifeGuard _guard;
};

}  // namespace app
