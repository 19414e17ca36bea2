#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "larkmoss/tools/Singleton.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/Subscription.h"

namespace app {

// The toolbar that floats above the card screens, one for the whole application, drawn above
// everything. Each screen sets it up with one callback per button; a button shows only when
// its callback is given. With a tap callback the toolbar starts hidden, a tap calls it and the
// next press and release hides the toolbar again. While a turn callback is set, a long
// horizontal swipe turns the card; while a home callback is set, Back and Escape go home.
class Overlay : public platform::Sprite, public larkmoss::tools::Singleton<Overlay> {
 public:
  // The press event of the button, or none when called from a key or a swipe.
  using ButtonCallback = std::function<void(platform::Event*)>;
  // The same, with the swipe's direction: "left" or "right".
  using FlipCallback = std::function<void(platform::Event*, const std::string&)>;
  using TapCallback = std::function<void()>;

  static constexpr const char* LAYOUT = "Overlay";
  static constexpr double SHOWN_ALPHA = 0.9;
  static constexpr double FADE_SECONDS = 0.25;
  static constexpr double FLY_OUT_SECONDS = 0.15;
  static constexpr double SWIPE_MIN_DX = 250;
  static constexpr double SWIPE_MAX_DY = 200;
  static constexpr double TAP_TOLERANCE = 30;
  static constexpr double SAFE_MARGIN_FACTOR = 1.25;
  static constexpr double NOTCH_SCALE_Y = 0.85;

  Overlay();
  ~Overlay() override;

  // Replaces every callback and leaves the toolbar disabled; owners enable it next. The layout
  // is set up on the first call. `pShowSocialButtons` is forced on desktop computers.
  void initOverlay(platform::Stage* pStage, TapCallback pCallback, ButtonCallback pHomeCallback,
                   FlipCallback pFlipCallback, ButtonCallback pWebCallback,
                   ButtonCallback pFacebookCallback, ButtonCallback pTwitterCallback,
                   ButtonCallback pEmailCallback, ButtonCallback pSendCallback,
                   ButtonCallback pJournalCallback, ButtonCallback pMoreAppsCallback,
                   bool pShowSocialButtons = true);
  void enableOverlay();
  // Stops listening and hides the toolbar at once.
  void disableOverlay();
  void showOverlay();
  void hideOverlay(bool pImmediate = false);
  // `pAfter` seconds from now (once an opening card has come to rest), shows the toolbar and
  // fades it out HINT_SECONDS later, unless the screen is touched in between: an opened card
  // shows that it has controls before the user looks for them.
  void showForAMoment(double pAfter = 0);
  static constexpr double HINT_SECONDS = 2.5;

  bool isEnabled = false;

  // The layout's buttons by name ("btnHome"...), for owners and tests; null when missing.
  platform::SimpleButtonPtr button(const std::string& pName) const;
  const platform::MovieClipPtr& layout() const { return _overlay; }

 private:
  struct Slot {
    platform::SimpleButtonPtr button;
    double homeX = 0, homeY = 0;
  };

  void _setupLayout();
  void _onButtonPress(const std::string& pName, platform::Event& e);
  void _openSocialButtons();
  void _onMouseDown(platform::Event& e);
  void _onMouseMove(platform::Event& e);
  void _onMouseUp(platform::Event& e);
  void _setCursor(platform::Stage::Cursor c);
  void _onKeyDown(platform::Event& e);
  void _removeListeners();
  platform::Stage* _liveStage() const;

  platform::MovieClipPtr _overlay;
  Slot _home, _flip, _web, _share, _facebook, _twitter, _email, _send, _journal, _moreApps;

  TapCallback _overlayCallback;
  ButtonCallback _homeCallback;
  FlipCallback _flipCallback;
  ButtonCallback _webCallback;
  ButtonCallback _facebookCallback;
  ButtonCallback _twitterCallback;
  ButtonCallback _emailCallback;
  ButtonCallback _sendCallback;
  ButtonCallback _journalCallback;
  ButtonCallback _moreAppsCallback;

  // Held weakly: the stage belongs to the host and may go first.
  std::weak_ptr<platform::DisplayObject> _stage;
  bool _displaySocialButtons = true;
  bool _initialized = false;
  int _previousX = 0;
  int _previousY = 0;
  bool _mouseIsDown = false;
  // Counts presses and hints: a hint fades the toolbar only if nothing came after it.
  uint64_t _hintCount = 0;

  platform::Subscription _stageListeners[3];  // press, release, move
  platform::Subscription _keyListener;
  std::vector<platform::Subscription> _buttonListeners;
};

}  // namespace app
