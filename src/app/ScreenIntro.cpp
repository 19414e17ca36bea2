/*
 * Runs the main menu: a main group of buttons and a group for choosing a reading, over a
 * background drawn from the loading screen. The constructor collects the buttons by name and
 * dresses them, showMenu displays the groups and binds the buttons to the ACTIONS table, and
 * hideScreen drops the listeners. A main button acts after a short delay, a readings button at
 * once, and both call prepareScreens before the action. Other screens are reached through
 * callbacks such as showBrowseScreen, and one that is not set is skipped.
 */
#include "app/ScreenIntro.h"

#include "app/Screen/ScreenLoading.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DrawnPicture.h"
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

// The number in the name is the reading type, not the number of cards: btnReading2 says 3 CARDS
// and starts type 2.
constexpr Caption kReadingCaptions[] = {
    {"btnReading1", "1 CARD", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReading2", "3 CARDS", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReading3", "5 CARDS", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
    {"btnReadingBack", "BACK", Settings::MAIN_MENU_BUTTON_FONT_SIZE},
};

// Calling an empty std::function throws, so callbacks that may not be set go through here and are
// skipped.
void call(const std::function<void()>& pAction) {
  if (pAction) pAction();
}

}  // namespace

// The lambdas capture nothing and take the menu as an argument. They read callbacks such as
// showBrowseScreen when they run, so those can be set or replaced after the buttons are bound.
const ScreenIntro::Action ScreenIntro::ACTIONS[] = {
    {"btnReading", [](ScreenIntro& m) { m._showReadingGroup(); }},
    {"btnReadingBack", [](ScreenIntro& m) { m._showMainGroup(); }},
    {"btnBrowse", [](ScreenIntro& m) { call(m.showBrowseScreen); }},
    {"btnJournal", [](ScreenIntro& m) { call(m.showJournalScreen); }},
    {"btnAbout", [](ScreenIntro& m) { call(m.showAboutScreen); }},
    {"btnBuy", [](ScreenIntro& m) { call(m.showAppsCatalogue); }},
    {"btnVideos", [](ScreenIntro&) { platform::UrlOpener::open(Settings::NEWSLETTER_PAGE()); }},
    {"btnReading1", [](ScreenIntro& m) { m._startReading(1); }},
    {"btnReading2", [](ScreenIntro& m) { m._startReading(2); }},
    {"btnReading3", [](ScreenIntro& m) { m._startReading(3); }},
    {"btnReading4", [](ScreenIntro& m) { m._startReading(4); }},
};

ScreenIntro::Action::Run ScreenIntro::_actionFor(const std::string& pButton) {
  for (const Action& a : ACTIONS)
    if (pButton == a.button) return a.run;
  return nullptr;
}

namespace {

// A caption whose button is not in the map is passed over, so a layout may have fewer buttons than
// the table.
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
  const int w = application.initialWidth, h = application.initialHeight;
  // Made at the end of loading: the loading screen's artwork, its progress bar already hidden,
  // drawn when the menu is first drawn (the loading screen stays as it is from here on).
  std::shared_ptr<platform::BitmapData> pixels;
  _background = platform::Bitmap::create(nullptr, true);
  if (ScreenLoading::exists()) {
    auto loading = std::static_pointer_cast<const platform::DisplayObject>(
        ScreenLoading::instance().shared_from_this());
    // Held weakly, because the background will hold the pixels, the pixels the picture, and the
    // picture the callback below; a strong pointer would close that ring and keep them all alive.
    // Once the background is gone the aspect is taken as 1.
    std::weak_ptr<const platform::DisplayObject> shown = _background;
    pixels = std::make_shared<platform::BitmapData>(
        w, h, false,
        std::make_shared<platform::DrawnPicture>(
            loading, w, h, platform::StageQuality::High, true, true, [shown] {
              auto background = shown.lock();
              return background ? background->shownAspect() : 1.0;
            }));
  } else {
    pixels = platform::BitmapData::create(w, h, false, 0xFF000000);
  }
  _background->setBitmapData(pixels);
  addChild(_background);
  initUI();
}

ScreenIntro::~ScreenIntro() = default;

void ScreenIntro::initUI() {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  _buttons = assets.getSwf("IntroScreenLite");
  _readingsButtons = assets.getSwf("IntroScreenReadings");
  _collectButtons(_buttons, _btnsMenu);
  _collectButtons(_readingsButtons, _btnsReadings);
  // "btnVideos" is dressed only where the layout has it, which dress() already checks.
  for (const Caption& caption : kMenuCaptions) dress(_btnsMenu, caption);
  for (const Caption& caption : kReadingCaptions) dress(_btnsReadings, caption);
  // Escape on the readings menu goes back to the main one.
  if (auto back = _btnsReadings.find("btnReadingBack"); back != _btnsReadings.end())
    back->second->setKeyRole(platform::InteractiveObject::KeyRole::Cancel);
}

// Only direct children are looked at. Of two buttons with the same name the later one stays in the
// map, and a missing group leaves the map empty.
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

// Opens on the main group even if the readings were showing before. A repeated call does not
// double the listeners: the button ones are made anew, and the key one is added only when none is
// active.
void ScreenIntro::showMenu() {
  if (_buttons) addChild(_buttons);
  if (_readingsButtons) addChild(_readingsButtons);
  if (_buttons) _buttons->setVisible(true);
  if (_readingsButtons) _readingsButtons->setVisible(false);
  _listenToButtons();
  // This listener sits on the application, not on the menu, so hideScreen has to drop it or Back
  // would still act while the menu is hidden.
  if (!larkmoss::tools::PlatformManager::instance().isDesktopOS() && !_keyListener.active()) {
    _keyListener = platform::NativeApplication::instance().subscribe(
        platform::KeyboardEvent::KEY_DOWN, [this](platform::Event& e) { _onKeyDown(e); });
  }
}

// This stops new clicks only; an action already waiting in _onMenuButton still runs.
void ScreenIntro::hideScreen() {
  setVisible(false);
  _stopListeningToButtons();
  if (_buttons) removeChild(_buttons.get());
  _keyListener.reset();
}

void ScreenIntro::_listenToButtons() {
  _stopListeningToButtons();
  // Each button is bound to its action once, here; a click runs it without looking it up.
  for (const auto& [name, button] : _btnsMenu) {
    // This may be null. The listener is added all the same, so the button shows its press and
    // _onMenuButton leaves out the action.
    auto action = _actionFor(name);
    // Held weakly: the button keeps this listener.
    std::weak_ptr<platform::SimpleButton> weak = button;
    _clickListeners.push_back(
        button->subscribe(platform::MouseEvent::CLICK, [this, weak, action](platform::Event&) {
          if (auto pressed = weak.lock()) _onMenuButton(pressed, action);
        }));
  }
  for (const auto& [name, button] : _btnsReadings) {
    auto action = _actionFor(name);
    if (!action) continue;
    _clickListeners.push_back(
        button->subscribe(platform::MouseEvent::CLICK, [this, action](platform::Event&) {
          call(prepareScreens);
          action(*this);
        }));
  }
}

void ScreenIntro::_stopListeningToButtons() {
  _clickListeners.clear();
}

void ScreenIntro::_onMenuButton(const platform::SimpleButtonPtr& pButton, Action::Run pAction) {
  // The button keeps its pressed look until its action runs.
  pButton->setHeldDown(true);
  // Only the part that uses this is guarded. The call holds the button itself, so the pressed look
  // is taken back whether or not the guarded part can still run, and it is taken back first
  // because the action may switch to another screen.
  platform::Tween::delayedCall(MAIN_BUTTON_DELAY,
                               [button = pButton, pAction, run = _guard.guard([this, pAction] {
                                 call(prepareScreens);
                                 pAction(*this);
                               })]() mutable {
                                 button->setHeldDown(false);
                                 if (pAction) run();
                               });
}

// The reading screen is shown first and the reading starts after a pause; startReading is tested
// when the pause ends, not at the click.
void ScreenIntro::_startReading(int pType) {
  call(showReadingScreen);
  platform::Tween::delayedCall(READING_START_DELAY, _guard.guard([this, pType] {
    if (startReading) startReading(pType);
  }));
}

// The groups trade places by visibility alone; both stay on the display list and keep their
// listeners.
void ScreenIntro::_showReadingGroup() {
  if (_buttons) _buttons->setVisible(false);
  if (_readingsButtons) _readingsButtons->setVisible(true);
}

void ScreenIntro::_showMainGroup() {
  if (_readingsButtons) _readingsButtons->setVisible(false);
  if (_buttons) _buttons->setVisible(true);
}

// Back is consumed in both cases, before the choice is made. On the main group it quits the
// application, on the readings group it goes back one step.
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
