#include "app/oEngine.h"

#include <pugixml.hpp>

#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Interface/Overlay.h"
#include "app/Screen/ScreenAbout.h"
#include "app/Screen/ScreenBrowseCards.h"
#include "app/Screen/ScreenDrawCard.h"
#include "app/Screen/ScreenError.h"
#include "app/Screen/ScreenJournal.h"
#include "app/Screen/ScreenLoading.h"
#include "app/ScreenIntro.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/StringsManager.h"
#include "app/Tools/WebAddressFailure.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/WebServices.h"
#include "platform/anim/Tween.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/host/Host.h"
#include "platform/io/AppPaths.h"
#include "platform/io/RecordStore.h"
#include "platform/native/RatingPrompt.h"
#include "platform/net/UrlOpener.h"
#include "platform/net/WebUrl.h"

using larkmoss::tools::AssetLoader;
using larkmoss::tools::PlatformManager;

namespace app {

std::shared_ptr<oEngine> oEngine::create() {
  auto e = std::make_shared<oEngine>();
  e->construct();
  return e;
}

oEngine::oEngine() = default;
oEngine::~oEngine() = default;

void oEngine::construct() {
  // The language comes first: it picks the catalogue's folder.
  StringsManager::instance().setLocale(ApplicationManager::instance().systemLocale);
  const std::string& locale = StringsManager::instance().currentLocale;
  std::string path = "Assets/" + (locale != "en" ? locale + "/" : std::string()) + "Assets.xml";
  // The catalogue loads behind the splash; the boot phase starts from its arrival or from the
  // loading screen, whichever comes last.
  AssetLoader::getInstance().loadAssetsList(path, _guard.guard([this] {
    _catalogueRead = true;
    if (_loadingScreenShown) _loadBootPhase();
  }));
  // Unscaled until the stage tells the screen's proportions.
  _splashScreen =
      platform::Bitmap::create(AssetLoader::getInstance().getBitmap("splashScreen"), true);
  addChild(_splashScreen);
  _addedListener =
      subscribe(platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { addedToStage(); });
  // Off desktop the quality follows activation: low in use, medium in the background.
  if (!PlatformManager::instance().isDesktopOS()) {
    auto quality = [this](platform::StageQuality q) {
      if (stage()) stage()->setQuality(q);
    };
    auto& app = platform::NativeApplication::instance();
    _appListeners.push_back(app.subscribe(platform::Event::ACTIVATE, [quality](platform::Event&) {
      quality(platform::StageQuality::Low);
    }));
    _appListeners.push_back(app.subscribe(platform::Event::DEACTIVATE, [quality](platform::Event&) {
      quality(platform::StageQuality::Medium);
    }));
  }
}

void oEngine::addedToStage() {
  // Once: the root is never put on a stage again.
  _addedListener.reset();
  platform::Stage* st = stage();
  if (PlatformManager::instance().isDesktopOS()) {
    if (platform::Host* host = platform::Host::current()) {
      platform::Host::WindowBounds b;
      b.width = 466;
      b.height = 1013;
      b.x = (host->screenResolutionX() - b.width) / 2;
      b.y = 5;
      host->setWindowBounds(b);
    }
  }
  // The scaling fields, the native services and the record need the stage.
  auto stagePtr = std::static_pointer_cast<platform::Stage>(st->shared_from_this());
  auto& am = ApplicationManager::instance();
  am.initApplication(stagePtr, std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()),
                     640, 960);
  larkmoss::tools::AlertManager::instance().InitStage(stagePtr);
  WebAddressFailure::install();
  // Fitted to the screen's proportions: full width, centred, unless that overflows the height.
  if (_splashScreen->bitmapData()) {
    double h = _splashScreen->bitmapData()->height();
    _splashScreen->setScaleY(960.0 * (double(am.screenWidth) / 640) / am.screenHeight);
    _splashScreen->setY((960 - h * _splashScreen->scaleY()) / 2);
    if (_splashScreen->y() < 0) {
      _splashScreen->setY(0);
      _splashScreen->setHeight(960);
      _splashScreen->setScaleX(640.0 * (double(am.screenHeight) / 960) / am.screenWidth);
      _splashScreen->setX((640 - _splashScreen->width()) / 2);
    }
  }
  // The stage stretches the design space itself; low quality keeps every frame cheap.
  st->setQuality(platform::StageQuality::Low);
  platform::Tween::to(_splashScreen, 0.5, {.alpha = 0}, platform::Ease::Linear, 1.0,
                      _guard.guard([this] { _doInit(); }));
}

void oEngine::_doInit() {
  removeChild(_splashScreen.get());
  // A notch squeezes the root between black bars.
  if (PlatformManager::instance().hasNotch()) {
    auto& am = ApplicationManager::instance();
    am.YScale = double(960 - am.safeTopMargin - am.safeBottomMargin) / 960;
    setScaleY(am.YScale);
    setY(am.safeTopMargin);
    auto bar = [](double y, double h) {
      auto s = std::make_shared<platform::Shape>();
      s->graphics().beginFill(0x000000);
      s->graphics().drawRect(0, 0, 640, h);
      s->setY(y);
      return s;
    };
    stage()->addChild(bar(0, am.safeTopMargin));
    stage()->addChild(bar(960 - am.safeBottomMargin, am.safeBottomMargin));
  }
  ScreenLoading::instance().initScreen(_guard.guard([this] { loadingScreenInit(); }));
}

void oEngine::loadingScreenInit() {
  ScreenLoading::instance().addToContainer(
      std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()), true);
  _loadingScreenShown = true;
  // Until the catalogue is read the bar stays at its first frame.
  if (_catalogueRead) _loadBootPhase();
}

void oEngine::_loadBootPhase() {
  auto& loading = ScreenLoading::instance();
  AssetLoader::getInstance().loadForPhase(
      "Boot", _guard.guard([this] { _onAssetsLoaded(); }),
      [&loading](const std::string& t) { loading.setLoadingText(t); },
      [&loading](const std::string& t) { loading.setWaitingText(t); },
      [&loading](double p) { loading.setProgress(int(p)); });
}

void oEngine::_onAssetsLoaded() {
  _onLoadComplete();
}

bool oEngine::isOptionalAsset(const std::string& pName) {
  return pName == "CloseButton" || pName == "OverlayRating" || pName == "ScreenFacebook" ||
         pName == "ScreenTwitter" || pName == "Strings";
}

std::vector<std::string> oEngine::_findMissingAssets() const {
  auto& loader = AssetLoader::getInstance();
  std::vector<std::string> missing;
  if (!loader.assetsListXML || !loader.assetsListXML->child("files")) {
    missing.push_back("Assets/Assets.xml");
    return missing;
  }
  for (pugi::xpath_node xn : loader.assetsListXML->select_nodes("//file")) {
    std::string name = xn.node().attribute("name").as_string();
    if (std::string(xn.node().attribute("required").as_string()) != "Boot") continue;
    if (isOptionalAsset(name) || loader.filesLoadedDict.count(name)) continue;
    missing.push_back(xn.node().attribute("path").as_string(name.c_str()));
  }
  return missing;
}

void oEngine::_onLoadComplete() {
  // The strings and the deck first: the thumbnails and the screens are made from them.
  StringsManager::instance().overrideStrings(StringsManager::instance().currentLocale);
  CardsFactory::instance().updateListOfCards();
  auto& loading = ScreenLoading::instance();
  loading.setProgress(100);
  loading.hideProgressBar();
  loading.hideScreen();

  // The screens are made from the catalogue's files: without them, say what is missing.
  _missing = _findMissingAssets();
  if (!_missing.empty()) {
    auto error = std::make_shared<ScreenError>(_missing);
    error->addToContainer(std::static_pointer_cast<DisplayObjectContainer>(shared_from_this()),
                          true);
    return;
  }
  // The main menu shows, stacked above the loading screen; the other screens follow it once it
  // has been drawn.
  auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
  ScreenIntro& menu = ScreenIntro::instance();
  menu.addToContainer(self, true);
  connectMainMenu();
  menu.prepareScreens = _guard.guard([this] { _completeStart(); });
  _running = true;
  platform::Host::releaseFreedMemory();
  _setUpRatingPrompt();
  if (platform::Host* host = platform::Host::current())
    host->afterNextFrame(menu.prepareScreens);
  else
    _completeStart();
  // iOS applications are never closed by the user.
  if (!PlatformManager::instance().isiOS()) {
    if (auto close = AssetLoader::getInstance().getSwf("CloseButton")) {
      close->setX(0);
      ScreenIntro::instance().addChild(close);
      _closeListener = close->subscribe(platform::MouseEvent::CLICK,
                                        _guard.guard([this](platform::Event&) { exitApp(); }));
    }
  }
}

void oEngine::_completeStart() {
  if (_startCompleted) return;
  _startCompleted = true;
  ThumbnailsFactory::instance().generateThumbnails();
  // Made once, stacked above the menu in this order.
  auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
  ScreenDrawCard::instance().addToContainer(self, false);
  ScreenBrowseCards::instance().addToContainer(self, false);
  ScreenAbout::instance().addToContainer(self, false);
  ScreenJournal::instance().addToContainer(self, false);
  connectScreens();
  ThumbnailsFactory::instance().storeInBackground();
  // The maker's message, from the second run on.
  if (!ApplicationManager::instance().firstRun) {
    larkmoss::tools::NotificationsManager::instance().checkNotification(
        _guard.guard([this](const std::optional<larkmoss::tools::ServerMessage>& pMessage) {
          _displayServerMessage(pMessage);
        }),
        "decks", StringsManager::instance().currentLocale);
  }
}

void oEngine::connectMainMenu() {
  ScreenIntro& menu = ScreenIntro::instance();
  menu.showReadingScreen = [] { ScreenDrawCard::openFromMenu(); };
  menu.startReading = [](int pType) { ScreenDrawCard::instance().startReading(pType); };
  menu.showJournalScreen = [] { ScreenJournal::instance().showScreen(); };
  menu.showBrowseScreen = [] { ScreenBrowseCards::instance().showScreen(); };
  menu.showAboutScreen = [] { ScreenAbout::instance().showScreen(); };
  menu.showAppsCatalogue = [] { ScreenAbout::instance().showAppsCatalogue(); };
  connectScreens();
}

void oEngine::connectScreens() {
  const std::weak_ptr<Screen> menu = ScreenIntro::instancePtr();
  const std::shared_ptr<Overlay>& toolbar = Overlay::instancePtr();
  auto connect = [&](Screen& pScreen) {
    pScreen.setMenu(menu);
    pScreen.setToolbar(toolbar);
  };
  if (ScreenDrawCard::exists()) connect(ScreenDrawCard::instance());
  if (ScreenBrowseCards::exists()) connect(ScreenBrowseCards::instance());
  if (ScreenAbout::exists()) connect(ScreenAbout::instance());
  if (ScreenJournal::exists()) connect(ScreenJournal::instance());
}

void oEngine::_setUpRatingPrompt() {
  if (!larkmoss::tools::NativeServicesManager::instance().applicationRaterSupported()) return;
  _ratingStore =
      std::make_unique<platform::RecordStore>(platform::AppPaths::shared().storageFolder());
  _ratingPrompt = std::make_unique<platform::RatingPrompt>(*_ratingStore);
  platform::RatingPrompt& r = *_ratingPrompt;
  r.setAutoPrompt(false);
  r.setLaunchesUntilPrompt(3);
  r.setDaysUntilPrompt(-1);
  r.setSignificantEventsUntilPrompt(-1);
  r.setTimeBeforeReminding(3);
  auto text = [](const char* key) { return _(key).value_or(""); };
  r.setDialogTitle(text("RATE_THIS_APP"));
  r.setDialogMessage(text("IF_YOU_LIKE_THIS_APP"));
  r.setButtonLabels(text("RATE_NOW"), text("DONT_ASK_AGAIN"), text("ASK_ME_LATER"));
  // Android packages carry the packager's prefix before the application id.
  std::string package = "air." + ApplicationManager::instance().getPackageID();
  auto& pm = PlatformManager::instance();
  if (pm.isAmazon())
    r.addApplicationId(package, "Android", "amazon");
  else if (pm.isAndroid())
    r.addApplicationId(package, "Android", "googleplay");
  r.addApplicationId(Settings::APPLE_APP_ID(), "iOS");
  // Where no store page fits the device (the desktops), "Rate Now" would open nothing: the
  // prompt is not offered at all.
  if (r.storeUrl().empty() && !r.isInAppReviewSupported()) {
    _ratingPrompt.reset();
    _ratingStore.reset();
    return;
  }
  r.applicationLaunched();
  if (r.shouldPrompt()) {
    if (r.isInAppReviewSupported()) {
      r.requestInAppReview();
      r.setLastPromptDate(platform::RatingPrompt::now());
      r.setState(platform::RatingPrompt::STATE_LATER);
    } else {
      r.showRateDialog();
    }
  }
}

void oEngine::_displayServerMessage(
    const std::optional<larkmoss::tools::ServerMessage>& pMessageData) {
  if (!pMessageData) return;
  const larkmoss::tools::ServerMessage& message = *pMessageData;
  auto& alerts = larkmoss::tools::AlertManager::instance();
  // A message always has a button to close it with, whatever the server left out.
  const bool blank = message.choice1.find_first_not_of(" \t\r\n") == std::string::npos;
  const std::string choice1 = blank ? _("OK").value_or("OK") : message.choice1;
  if (!message.choice2.empty()) {
    _messageURL = message.url;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    alerts.showQuestionDialog(
        message.title, message.text, choice1, message.choice2,
        [this, weak] {
          if (weak.lock()) _onChoice1();
        },
        nullptr);
  } else {
    alerts.showSimpleModal(message.title, message.text, choice1);
  }
  // Marked as shown at once: quitting with the dialog open must not show it again.
  larkmoss::tools::WebServices::instance().lastServerMessageDate = message.date;
  ApplicationManager::instance().saveAppStatusInBackground();
}

void oEngine::_onChoice1() {
  // The link comes from the server: only a web page may be opened with it.
  if (platform::WebUrl::isHttpUrl(_messageURL)) platform::UrlOpener::open(_messageURL);
}

void oEngine::exitApp() {
  platform::NativeApplication::instance().exit();
}

}  // namespace app
