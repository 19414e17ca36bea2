#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SimpleButton.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace app {

// The main menu: two groups of buttons over a copy of the loading screen's artwork, the main
// group ("IntroScreenLite") and the reading group ("IntroScreenReadings"), one visible at a
// time. It always opens on the main group.
class ScreenIntro : public Screen, public larkmoss::tools::Singleton<ScreenIntro> {
 public:
  // Delay before the action of a main-group button, so its pressed look is seen.
  static constexpr double MAIN_BUTTON_DELAY = 0.2;
  // Delay between showing the reading screen and starting the reading.
  static constexpr double READING_START_DELAY = 0.5;

  ~ScreenIntro() override;

  void initUI();
  void showScreen() override;
  void showMenu();
  void hideScreen() override;

  // Where the buttons lead, set once by start-up; an empty one does nothing. Which button runs
  // which is the menu's own table.
  std::function<void()> showBrowseScreen;   // "btnBrowse"
  std::function<void()> showJournalScreen;  // "btnJournal"
  std::function<void()> showAboutScreen;    // "btnAbout"
  std::function<void()> showAppsCatalogue;  // "btnBuy"
  // Shows the reading screen, returning here when the reading ends.
  std::function<void()> showReadingScreen;
  // Starts a reading of the given type on the reading screen.
  std::function<void(int)> startReading;
  // Makes what the buttons lead to, when start-up has not made it yet; run before any of them.
  std::function<void()> prepareScreens;

  bool mainGroupVisible() const { return _buttons && _buttons->visible(); }
  bool readingGroupVisible() const { return _readingsButtons && _readingsButtons->visible(); }
  const platform::MovieClipPtr& mainGroup() const { return _buttons; }
  const platform::MovieClipPtr& readingGroup() const { return _readingsButtons; }
  const std::map<std::string, platform::SimpleButtonPtr>& mainButtons() const { return _btnsMenu; }
  const std::map<std::string, platform::SimpleButtonPtr>& readingButtons() const {
    return _btnsReadings;
  }
  const platform::BitmapPtr& background() const { return _background; }

 private:
  friend class larkmoss::tools::Singleton<ScreenIntro>;
  ScreenIntro();

  // What a button does, whichever group holds it.
  struct Action {
    using Run = void (*)(ScreenIntro& pMenu);
    const char* button;
    Run run;
  };
  // One line a button (ScreenIntro.cpp).
  static const Action ACTIONS[];
  static Action::Run _actionFor(const std::string& pButton);

  static void _collectButtons(const platform::MovieClipPtr& pGroup,
                              std::map<std::string, platform::SimpleButtonPtr>& pInto);
  void _listenToButtons();
  void _stopListeningToButtons();
  void _onMenuButton(const platform::SimpleButtonPtr& pButton, Action::Run pAction);
  void _startReading(int pType);
  void _showReadingGroup();
  void _showMainGroup();
  void _onKeyDown(platform::Event& pEvent);

  platform::BitmapPtr _background;
  platform::MovieClipPtr _buttons;
  platform::MovieClipPtr _readingsButtons;
  std::map<std::string, platform::SimpleButtonPtr> _btnsMenu;
  std::map<std::string, platform::SimpleButtonPtr> _btnsReadings;

  std::vector<platform::Subscription> _clickListeners;
  platform::Subscription _keyListener;
  platform::LifeGuard _guard;
};

}  // namespace app
