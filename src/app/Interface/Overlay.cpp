/*
 * Runs a toolbar of buttons laid over a stage, together with the taps, swipes and keys that work
 * while it is enabled. initOverlay loads the layout on its first call and stores the callbacks;
 * enableOverlay then subscribes to the stage, and disableOverlay undoes that. The callbacks also
 * act as switches: an empty one hides its button, and the presence of the tap callback decides
 * whether the toolbar comes and goes or stays shown. Presses on the stage are followed from mouse
 * down to a swipe or a release through one shared flag and start point.
 */
#include "app/Interface/Overlay.h"

#include <cmath>

#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/anim/Tween.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"

namespace app {

using larkmoss::tools::PlatformManager;
using platform::Event;
using platform::MouseEvent;
using platform::Tween;
using platform::TweenVars;

namespace {

// A callback may replace itself (a screen re-initialising the toolbar from a button): each is
// called through a copy.
template <class F, class... A>
void call(const F& pCallback, A&&... pArgs) {
  if (!pCallback) return;
  F copy = pCallback;
  copy(std::forward<A>(pArgs)...);
}

}  // namespace

Overlay::Overlay() = default;

Overlay::~Overlay() {
  Tween::killTweensOf(this);
}

platform::Stage* Overlay::_liveStage() const {
  auto stage = _stage.lock();
  // The cast needs no check because initOverlay stores nothing but a Stage here. The pointer owns
  // nothing, so use it at once and don't keep it.
  return static_cast<platform::Stage*>(stage.get());
}

platform::SimpleButtonPtr Overlay::button(const std::string& pName) const {
  if (!_overlay) return nullptr;
  return std::dynamic_pointer_cast<platform::SimpleButton>(_overlay->childByName(pName));
}

void Overlay::_setupLayout() {
  // Set before the layout is fetched, so a layout that is not there is not asked for again. The
  // slots then keep no button, which is why their users test for one.
  _initialized = true;
  _overlay = larkmoss::tools::AssetLoader::getInstance().getSwf(LAYOUT);
  if (!_overlay) return;
  _overlay->gotoAndStop(1);
  const std::pair<Slot*, const char*> names[] = {
      {&_home, "btnHome"},        {&_flip, "btnFlip"},         {&_web, "btnWeb"},
      {&_share, "btnShare"},      {&_facebook, "btnFacebook"}, {&_twitter, "btnTwitter"},
      {&_email, "btnEmail"},      {&_send, "btnSend"},         {&_journal, "btnJournal"},
      {&_moreApps, "btnMoreApps"}};
  for (const auto& [slot, name] : names) {
    slot->button = button(name);
    if (!slot->button) continue;
    // The layout's own place is noted before anything moves the button; _openSocialButtons flies
    // the social buttons back to it.
    slot->homeX = slot->button->x();
    slot->homeY = slot->button->y();
    std::string pressed = name;
    // Held here: the layout is shared and outlives the toolbar.
    _buttonListeners.push_back(slot->button->subscribe(
        MouseEvent::MOUSE_DOWN, [this, pressed](Event& e) { _onButtonPress(pressed, e); }));
  }
  ApplicationManager& app = ApplicationManager::instance();
  _overlay->setY(_overlay->y() + app.safeTopMargin * SAFE_MARGIN_FACTOR);
  _overlay->setScaleY(app.YScale);
  if (PlatformManager::instance().hasNotch()) setScaleY(NOTCH_SCALE_Y);
  addChild(_overlay);
}

void Overlay::initOverlay(platform::Stage* pStage, TapCallback pCallback,
                          ButtonCallback pHomeCallback, FlipCallback pFlipCallback,
                          ButtonCallback pWebCallback, ButtonCallback pFacebookCallback,
                          ButtonCallback pTwitterCallback, ButtonCallback pEmailCallback,
                          ButtonCallback pSendCallback, ButtonCallback pJournalCallback,
                          ButtonCallback pMoreAppsCallback, bool pShowSocialButtons) {
  if (!_initialized) _setupLayout();
  _displaySocialButtons = pShowSocialButtons || PlatformManager::instance().isDesktopOS();
  // Must come before _stage changes, since the listeners are dropped only while the old stage can
  // still be reached. A toolbar that was enabled has to be enabled again after this.
  disableOverlay();
  if (pStage)
    _stage = pStage->weak_from_this();
  else
    _stage.reset();
  _overlayCallback = std::move(pCallback);
  _homeCallback = std::move(pHomeCallback);
  _flipCallback = std::move(pFlipCallback);
  _webCallback = std::move(pWebCallback);
  _facebookCallback = std::move(pFacebookCallback);
  _twitterCallback = std::move(pTwitterCallback);
  _emailCallback = std::move(pEmailCallback);
  _sendCallback = std::move(pSendCallback);
  _journalCallback = std::move(pJournalCallback);
  _moreAppsCallback = std::move(pMoreAppsCallback);
  // With a tap callback the toolbar starts hidden and waits to be called up; without one it is
  // shown right away.
  if (_overlayCallback)
    setVisible(false);
  else
    showOverlay();
}

void Overlay::enableOverlay() {
  platform::Stage* stage = _liveStage();
  if (!stage || isEnabled) return;
  // Keys are followed only when there is a home callback at this moment, so without it Space and
  // Tab are not handled here either.
  if (_homeCallback)
    _keyListener = platform::NativeApplication::instance().subscribe(
        platform::KeyboardEvent::KEY_DOWN, [this](Event& e) { _onKeyDown(e); });
  if (_overlayCallback)
    hideOverlay();
  else
    showOverlay();
  _stageListeners[0] =
      stage->subscribe(MouseEvent::MOUSE_DOWN, [this](Event& e) { _onMouseDown(e); });
  _stageListeners[1] = stage->subscribe(MouseEvent::MOUSE_UP, [this](Event& e) { _onMouseUp(e); });
  _stageListeners[2] =
      stage->subscribe(MouseEvent::MOUSE_MOVE, [this](Event& e) { _onMouseMove(e); });
  isEnabled = true;
}

void Overlay::disableOverlay() {
  if (!_liveStage() || !isEnabled) return;
  isEnabled = false;
  _removeListeners();
  // A press followed before the toolbar went deaf has no release to wait for.
  _mouseIsDown = false;
  Tween::killTweensOf(this);
  setVisible(false);
}

void Overlay::_removeListeners() {
  for (auto& s : _stageListeners) s.reset();
  _keyListener.reset();
}

void Overlay::showOverlay() {
  if (!_initialized) return;
  // The social buttons start hidden each time the toolbar is shown, until a press on the share
  // button opens them.
  for (Slot* s : {&_facebook, &_twitter, &_email})
    if (s->button) s->button->setVisible(false);
  if (platform::Stage* stage = _liveStage()) stage->addChild(shared_from_this());
  auto show = [](Slot& s, bool pShown) {
    if (s.button) s.button->setVisible(pShown);
  };
  show(_home, bool(_homeCallback));
  show(_flip, bool(_flipCallback));
  show(_web, bool(_webCallback));
  show(_send, bool(_sendCallback));
  show(_journal, bool(_journalCallback));
  show(_moreApps, bool(_moreAppsCallback));
  // One of the three callbacks is enough to offer sharing, but off the desktop a generic share
  // must be available too.
  const bool sharing = _facebookCallback || _twitterCallback || _emailCallback;
  const bool canShare = PlatformManager::instance().isDesktopOS() ||
                        ApplicationManager::instance().isGenericShareAvailable();
  show(_share, sharing && canShare);
  setVisible(true);
  setAlpha(0);
  // Ends a fade still under way, which would otherwise work against the new one. It has to precede
  // the new tween, as it would end that as well.
  Tween::killTweensOf(this);
  TweenVars in;
  in.alpha = SHOWN_ALPHA;
  Tween::to(shared_from_this(), FADE_SECONDS, in);
}

void Overlay::showForAMoment(double pAfter) {
  // Each hint takes a new number, and a press on the stage raises the count too. A hint numbered 1
  // finds the count at 2 after a press, so it neither shows nor hides anything.
  const uint64_t hint = ++_hintCount;
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  Tween::delayedCall(pAfter, [weak, this, hint] {
    // The weak pointer is tested first: the members are read through a bare this, which is valid
    // only while the toolbar lives.
    if (!weak.lock() || hint != _hintCount || !isEnabled) return;
    showOverlay();
    Tween::delayedCall(HINT_SECONDS, [weak, this, hint] {
      if (weak.lock() && hint == _hintCount && isEnabled) hideOverlay();
    });
  });
}

void Overlay::hideOverlay(bool pImmediate) {
  if (!visible()) return;
  if (pImmediate) {
    Tween::killTweensOf(this);
    setVisible(false);
    return;
  }
  TweenVars out;
  out.autoAlpha = 0;
  Tween::to(shared_from_this(), FADE_SECONDS, out);
}

void Overlay::_onButtonPress(const std::string& pName, Event& e) {
  if (pName == "btnShare") return _openSocialButtons();
  if (pName == "btnFlip") return call(_flipCallback, &e, std::string("left"));
  const std::pair<const char*, ButtonCallback*> actions[] = {
      {"btnHome", &_homeCallback},         {"btnWeb", &_webCallback},
      {"btnFacebook", &_facebookCallback}, {"btnTwitter", &_twitterCallback},
      {"btnEmail", &_emailCallback},       {"btnSend", &_sendCallback},
      {"btnJournal", &_journalCallback},   {"btnMoreApps", &_moreAppsCallback}};
  for (const auto& [name, callback] : actions)
    if (pName == name) return call(*callback, &e);
}

void Overlay::_openSocialButtons() {
  // Without a set of social buttons to open, the share button goes straight to the Facebook
  // callback, with no event.
  if (!_displaySocialButtons) return call(_facebookCallback, nullptr);
  // A second press while the Facebook button is still flying is ignored, so it isn't thrown back
  // to its start.
  if (_facebook.button && Tween::isTweening(_facebook.button.get())) return;
  const std::pair<Slot*, const ButtonCallback*> social[] = {
      {&_facebook, &_facebookCallback}, {&_twitter, &_twitterCallback}, {&_email, &_emailCallback}};
  for (const auto& [slot, callback] : social) {
    if (!slot->button) continue;
    if (!*callback) {
      slot->button->setVisible(false);
      continue;
    }
    // Starts the button on top of the share button, so it seems to come out of it on its way home.
    if (_share.button) slot->button->setPosition(_share.button->x(), _share.button->y());
    slot->button->setAlpha(0);
    slot->button->setVisible(true);
    TweenVars place;
    place.x = slot->homeX;
    place.y = slot->homeY;
    place.alpha = SHOWN_ALPHA;
    Tween::to(slot->button, FLY_OUT_SECONDS, place);
  }
}

void Overlay::_onMouseDown(Event& e) {
  ++_hintCount;
  if (_mouseIsDown) return;
  // A press on the share button is not followed. Its release would otherwise hide the toolbar, and
  // with it the social buttons just opened.
  if (_share.button && e.target() == _share.button.get()) return;
  auto& m = static_cast<MouseEvent&>(e);
  // The start point drops its fraction: a press at 100.7 counts as 100, and the later distances
  // are measured from there.
  _previousX = int(std::trunc(m.stageX));
  _previousY = int(std::trunc(m.stageY));
  _mouseIsDown = true;
  if (_flipCallback) _setCursor(platform::Stage::Cursor::Hand);
}

void Overlay::_onMouseMove(Event& e) {
  if (!_mouseIsDown || !_flipCallback) return;
  auto& m = static_cast<MouseEvent&>(e);
  const double dx = m.stageX - _previousX;
  const double dy = m.stageY - _previousY;
  // A swipe needs more than the least sideways distance and less than the vertical limit; a move
  // exactly at either bound does not count yet.
  if (std::abs(dx) <= SWIPE_MIN_DX || std::abs(dy) >= SWIPE_MAX_DY) return;
  // Cleared before the callback runs, so one press turns the card once at most and its release
  // does nothing more.
  _mouseIsDown = false;
  _setCursor(platform::Stage::Cursor::Auto);
  // The sign gives the direction: a press at 300 dragged to 180 has dx -120, which is "left" once
  // it is far enough for a swipe.
  call(_flipCallback, nullptr, std::string(dx < 0 ? "left" : "right"));
  if (_overlayCallback) hideOverlay();
}

void Overlay::_onMouseUp(Event& e) {
  if (!_mouseIsDown) return;
  _mouseIsDown = false;
  if (_flipCallback) _setCursor(platform::Stage::Cursor::Auto);
  auto& m = static_cast<MouseEvent&>(e);
  // While the toolbar is hidden, a release close to the press is a tap and goes to the tap
  // callback. While it is shown, a release at any distance hides it, unless there is no tap
  // callback to bring it back.
  if (!visible()) {
    if (std::abs(m.stageX - _previousX) <= TAP_TOLERANCE &&
        std::abs(m.stageY - _previousY) <= TAP_TOLERANCE)
      call(_overlayCallback);
  } else if (_overlayCallback) {
    hideOverlay();
  }
}

void Overlay::_setCursor(platform::Stage::Cursor c) {
  if (auto stage = std::dynamic_pointer_cast<platform::Stage>(_stage.lock()))
    stage->setMouseCursor(c);
}

void Overlay::_onKeyDown(Event& e) {
  auto& k = static_cast<platform::KeyboardEvent&>(e);
  // Space turns the card when the toolbar offers a flip (shown or not), unless the focus is on
  // another button.
  if (k.keyCode == platform::KeyboardEvent::SPACE && _flipCallback) {
    platform::Stage* stage = _liveStage();
    // Returns without preventing the default, so the key is left to the button that has the focus.
    if (stage && stage->keyboardFocus().ringShown()) return;
    e.preventDefault();
    call(_flipCallback, nullptr, std::string("left"));
    return;
  }
  // Tab brings the toolbar up, so its buttons join the keyboard's round.
  if (k.keyCode == platform::KeyboardEvent::TAB && !visible()) {
    // Unlike Space and Back, the key is not marked as handled, so it can still move the focus.
    showOverlay();
    return;
  }
  if (!_homeCallback) return;
  if (k.keyCode != platform::KeyboardEvent::BACK && k.keyCode != platform::KeyboardEvent::ESCAPE)
    return;
  // Back and Escape are claimed before the callback runs, so no later listener on the same object
  // acts on the same key press.
  e.preventDefault();
  e.stopImmediatePropagation();
  call(_homeCallback, nullptr);
}

}  // namespace app
