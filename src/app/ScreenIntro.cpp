#include "app/ScreenIntro.h"

#include "app/Screen/ScreenLoading.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapData.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/net/UrlOpener.h"

namespace app {

using larkmoss::tools::FormHelper;

namespace {

struct Caption {
  const char* name;
  const char* text;
  int size;
};

constexpr Caption kMenuCaptions[] = {
    {"btnReading", "READINGS", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnBrowse", "BROWSE", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnJournal", "JOURNAL", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnAbout", "ABOUT", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnBuy", "COMPLETE<br>COLLECTION", Settings::MAIN_MENU_BIG_BUTTON_FONT_SIZE},
    {"btnVideos", "CONNECT<br>WITH ANGELS", Settings::MAIN_MENU_BIG_BUTTON_FONT_SIZE},
};

constexpr Caption kReadingCaptions[] = {
    {"btnReading1", "1 CARD", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReading2", "3 CARDS", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReading3", "5 CARDS", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReadingBack", "BACK", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
};

void dress(const std::map<std::string, platform::SimpleButtonPtr>& pButtons,
           const Caption& pCaption) {
  auto it = pButtons.find(pCaption.name);
  if (it == pButtons.end()) return;
  FormHelper::setButtonBackground(*it->second, "ButtonIdle", "ButtonPressed");
  FormHelper::setButtonText(*it->second, pCaption.text, Settings::MAIN_MENU_BUTTON_FONT,
                            pCaption.size);
}

}  // namespace

ScreenIntro::ScreenIntro() {
  setPosition(ApplicationManager::extraBorderWidth, ApplicationManager::extraBorderHeight);
  const ApplicationManager& application = ApplicationManager::instance();
  auto pixels = platform::BitmapData::create(application.initialWidth, application.initialHeight,
                                             false, 0xFF000000);
  // Made at the end of loading: the loading screen's artwork, its progress bar already hidden.
  if (ScreenLoading::exists()) drawIntoBitmap(ScreenLoading::instance(), 0, 0, *pixels);
  _background = platform::Bitmap::create(pixels, true);
  addChild(_background);
  initUI();
}

ScreenIntro::~ScreenIntro() {
  _stopListeningToButtons();
  if (_keyListener) platform::NativeApplication::instance().removeEventListener(_keyListener);
}

void ScreenIntro::initUI() {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  _buttons = assets.getSwf("IntroScreenLite");
  _readingsButtons = assets.getSwf("IntroScreenReadings");
  _collectButtons(_buttons, _btnsMenu);
  _collectButtons(_readingsButtons, _btnsReadings);
  // "btnVideos" is dressed only where the layout has it, which dress() already checks.
  for (const Caption& caption : kMenuCaptions) dress(_btnsMenu, caption);
  for (const Caption& caption : kReadingCaptions) dress(_btnsReadings, caption);
}

void ScreenIntro::_collectButtons(const platform::MovieClipPtr& pGroup,
                                  std::map<std::string, platform::SimpleButtonPtr>& pInto) {
  pInto.clear();
  if (!pGroup) return;
  for (const auto& child : pGroup->children()) {
    if (auto button = std::dynamic_pointer_cast<platform::SimpleButton>(child))
      pInto[button->name()] = button;
  }
}

void ScreenIntro::showScreen() {
  setVisible(true);
  showMenu();
}

void ScreenIntro::showMenu() {
  if (_buttons) addChild(_buttons);
  if (_readingsButtons) addChild(_readingsButtons);
  if (_buttons) _buttons->setVisible(true);
  if (_readingsButtons) _readingsButtons->setVisible(false);
  _listenToButtons();
  if (!larkmoss::tools::PlatformManager::instance().isDesktopOS() && !_keyListener) {
    _keyListener = platform::NativeApplication::instance().addEventListener(
        platform::KeyboardEvent::KEY_DOWN, [this](platform::Event& e) { _onKeyDown(e); });
  }
}

void ScreenIntro::hideScreen() {
  setVisible(false);
  _stopListeningToButtons();
  if (_buttons) removeChild(_buttons.get());
  if (_keyListener) {
    platform::NativeApplication::instance().removeEventListener(_keyListener);
    _keyListener = 0;
  }
}

void ScreenIntro::_listenToButtons() {
  _stopListeningToButtons();
  for (const auto& [name, button] : _btnsMenu) {
    _clickListeners.emplace_back(
        button, button->addEventListener(platform::MouseEvent::CLICK,
                                         [this, name](platform::Event&) { _onMenuButton(name); }));
  }
  for (const auto& [name, button] : _btnsReadings) {
    _clickListeners.emplace_back(button, button->addEventListener(platform::MouseEvent::CLICK,
                                                                  [this, name](platform::Event&) {
                                                                    _onReadingButton(name);
                                                                  }));
  }
}

void ScreenIntro::_stopListeningToButtons() {
  for (const auto& [button, id] : _clickListeners) button->removeEventListener(id);
  _clickListeners.clear();
}

void ScreenIntro::_onMenuButton(const std::string& pName) {
  // The button keeps its pressed look until its action runs.
  auto it = _btnsMenu.find(pName);
  platform::SimpleButtonPtr button = it == _btnsMenu.end() ? nullptr : it->second;
  if (button) button->setHeldDown(true);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tween::delayedCall(MAIN_BUTTON_DELAY, [self, pName, button] {
    if (button) button->setHeldDown(false);
    if (auto menu = self.lock()) static_cast<ScreenIntro&>(*menu)._runAction(pName);
  });
}

void ScreenIntro::_onReadingButton(const std::string& pName) {
  _runAction(pName);
}

void ScreenIntro::_runAction(const std::string& pName) {
  auto call = [](const std::function<void()>& pAction) {
    if (pAction) pAction();
  };
  if (pName == "btnReading") {
    _showReadingGroup();
  } else if (pName == "btnReadingBack") {
    _showMainGroup();
  } else if (pName == "btnBrowse") {
    call(showBrowseScreen);
  } else if (pName == "btnJournal") {
    call(showJournalScreen);
  } else if (pName == "btnAbout") {
    call(showAboutScreen);
  } else if (pName == "btnBuy") {
    call(showAppsCatalogue);
  } else if (pName == "btnVideos") {
    platform::UrlOpener::open(Settings::NEWSLETTER_PAGE());
  } else if (pName == "btnReading1") {
    _startReading(1);
  } else if (pName == "btnReading2") {
    _startReading(2);
  } else if (pName == "btnReading3") {
    _startReading(3);
  } else if (pName == "btnReading4") {
    _startReading(4);
  }
}

void ScreenIntro::_startReading(int pType) {
  if (showReadingScreen) showReadingScreen();
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  platform::Tween::delayedCall(READING_START_DELAY, [self, pType] {
    auto menu = self.lock();
    if (!menu) return;
    auto& intro = static_cast<ScreenIntro&>(*menu);
    if (intro.startReading) intro.startReading(pType);
  });
}

void ScreenIntro::_showReadingGroup() {
  if (_buttons) _buttons->setVisible(false);
  if (_readingsButtons) _readingsButtons->setVisible(true);
}

void ScreenIntro::_showMainGroup() {
  if (_readingsButtons) _readingsButtons->setVisible(false);
  if (_buttons) _buttons->setVisible(true);
}

void ScreenIntro::_onKeyDown(platform::Event& pEvent) {
  auto* key = dynamic_cast<platform::KeyboardEvent*>(&pEvent);
  if (!key || key->keyCode != platform::KeyboardEvent::BACK) return;
  pEvent.preventDefault();
  pEvent.stopImmediatePropagation();
  if (mainGroupVisible()) {
    platform::NativeApplication::instance().exit();
  } else {
    _showMainGroup();
  }
}

}  // namespace app
