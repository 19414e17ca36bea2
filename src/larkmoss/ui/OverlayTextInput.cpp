/*
 * Builds the dialog once in the constructor, then lets show() refill it as often as needed.
 * Messages and buttons go into _content, which carries the screen placement, while the inputs go
 * straight on the stage and get the same placement by hand. A click runs _onValidate() or
 * _onCancel(), which spend the stored callback, and that callback decides whether to call show()
 * again or hide(). The two buttons belong to a layout shared with other overlays, so the button's
 * current parent tells who holds it, and it is tested before a button is moved back.
 */
#include "larkmoss/ui/OverlayTextInput.h"

#include <utility>

#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/anim/Tween.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"

namespace larkmoss::ui {

using tools::FormHelper;

namespace {

struct ScreenFitProvider {
  std::function<OverlayTextInput::ScreenFit()> fit;
};

// Returns a reference into the current owner's configuration, so setScreenFit() can assign through
// it. It tests false until a provider is set.
std::function<OverlayTextInput::ScreenFit()>& screenFitProvider() {
  return tools::ServiceOwner::current().configuration().section<ScreenFitProvider>().fit;
}

}  // namespace

void OverlayTextInput::setScreenFit(std::function<ScreenFit()> pProvider) {
  screenFitProvider() = std::move(pProvider);
}

// show() reads this on each call, so a changed style reaches the next show(), even on an overlay
// made earlier.
OverlayTextInput::Style& OverlayTextInput::style() {
  return tools::ServiceOwner::current().configuration().section<Style>();
}

OverlayTextInput::OverlayTextInput() : _content(platform::Sprite::create()) {
  // Calling an empty std::function throws, hence the test; without a provider the overlay uses
  // scale 1 and no margins.
  const ScreenFit fit = screenFitProvider() ? screenFitProvider()() : ScreenFit{};
  // Drawn on the overlay itself and not on _content, so the placement below does not shift or
  // scale the dimming.
  graphics().beginFill(DIM_COLOR, DIM_ALPHA);
  graphics().drawRect(0, 0, 640, 960);
  graphics().endFill();

  _interface = tools::AssetLoader::getInstance().getSwf(LAYOUT);
  const OverlayPlacement place =
      OverlayPlacement::fit(fit.yScale, fit.topMargin, fit.bottomMargin,
                            _interface ? OverlayPlacement::bottomOf(*_interface) : 0);
  place.applyTo(*_content);
  if (_interface) {
    // These fields never become children of _content, so the placement has to be handed to them
    // here.
    _txtInput = _input("txtInput", place);
    _txtSecondInput = _input("txtSecondInput", place);
    auto label = [this](const char* pName) {
      auto label = FormHelper::cloneTextField(
          dynamic_cast<platform::TextField*>(_interface->getChildByName(pName)));
      if (label) label->setEmbedFonts(true);
      return label;
    };
    _txtMessage = label("txtMessage");
    _txtSecondMessage = label("txtSecondMessage");
    auto button = [this](const char* pName) {
      // Null when the name is missing, is not a button, or when another overlay has the button out
      // of the layout at the moment. Later code tests for null before using it.
      auto b = std::dynamic_pointer_cast<platform::SimpleButton>(_interface->childByName(pName));
      if (b) FormHelper::setButtonBackground(*b, "ButtonIdle", "ButtonPressed");
      return b;
    };
    _btnOK = button("btnValidate");
    _btnCancel = button("btnCancel");
    // Enter validates, Escape cancels.
    if (_btnOK) _btnOK->setKeyRole(platform::InteractiveObject::KeyRole::Default);
    if (_btnCancel) _btnCancel->setKeyRole(platform::InteractiveObject::KeyRole::Cancel);
  }
  for (const platform::DisplayObjectPtr& child :
       {platform::DisplayObjectPtr(_txtMessage), platform::DisplayObjectPtr(_txtSecondMessage),
        platform::DisplayObjectPtr(_btnOK), platform::DisplayObjectPtr(_btnCancel)})
    if (child) _content->addChild(child);
  addChild(_content);
}

OverlayTextInput::~OverlayTextInput() {
  // Dropped without a hide: the layout's buttons still go back for the next overlay.
  _giveButtonsBack();
  // Inputs are disposed only here. hide() just takes them off the stage, so the same fields can be
  // shown again.
  for (const NativeTextPtr& input : {_txtInput, _txtSecondInput})
    if (input) input->dispose();
}

NativeTextPtr OverlayTextInput::_input(const char* pName, const OverlayPlacement& pPlace) const {
  auto* field = dynamic_cast<platform::TextField*>(_interface->getChildByName(pName));
  NativeTextPtr input = FormHelper::cloneStageText(field);
  if (!input) return nullptr;
  // The field is first read after the null test above, because a name absent from the layout gives
  // a null field. Width follows the horizontal scale: a box 400 wide at scaleX 0.5 becomes 200.
  input->setPosition(pPlace.mapX(field->x()), pPlace.mapY(field->y()));
  if (pPlace.scaleX != 1) input->setWidth(field->boxWidth() * pPlace.scaleX);
  input->setAutoCorrect(true);
  return input;
}

void OverlayTextInput::show(platform::Stage* pStage, const std::string& pMessage,
                            const std::string& pDefaultInput, const std::string& pOkLabel,
                            const std::string& pCancelLabel, Callback pOnValidate,
                            Callback pOnCancel, bool pShowInput, const std::string& pSecondMessage,
                            std::optional<std::string> pSecondInput, bool pShowSecondInput) {
  // Leaves before anything is changed, so the earlier texts and callbacks stay in place.
  if (!pStage) return;
  _stage = pStage->weak_from_this();
  showBusy(false);
  _validateCallback = std::move(pOnValidate);
  _cancelCallback = std::move(pOnCancel);
  const bool onDisplay = stage() != nullptr;
  const Style& look = style();
  // Shown again after a hide: the buttons are borrowed again when the layout has them.
  if (_interface)
    for (const platform::SimpleButtonPtr& button : {_btnOK, _btnCancel})
      if (button && button->parent() == _interface.get()) _content->addChild(button);

  if (_btnOK) FormHelper::setButtonText(*_btnOK, pOkLabel, look.font, look.buttonFontSize);
  if (_btnCancel)
    FormHelper::setButtonText(*_btnCancel, pCancelLabel, look.font, look.buttonFontSize);
  if (_txtMessage)
    FormHelper::setTextFieldText(*_txtMessage, pMessage, look.font, look.messageFontSize);

  if (_txtInput) {
    // Overwritten on every show(), even when the input is to be hidden, so an owner that needs the
    // typed text must read it before showing the next step.
    _txtInput->setText(pDefaultInput);
    _txtInput->setVisible(pShowInput);
  }
  if (_txtSecondMessage) {
    if (!pSecondMessage.empty()) {
      FormHelper::setTextFieldText(*_txtSecondMessage, pSecondMessage, look.font);
      _txtSecondMessage->setVisible(true);
    } else {
      _txtSecondMessage->setVisible(false);
    }
  }

  // A handler is attached once, by the first show that gives its callback.
  if (_btnOK) {
    // The handler looks up the callback at click time, so a later show() can swap the callback
    // without subscribing again. hide() resets the subscription, and the next show() then attaches
    // a new one.
    if (_validateCallback && !_okClick.active())
      _okClick = _btnOK->subscribe(platform::MouseEvent::CLICK,
                                   [this](platform::Event&) { _onValidate(); });
    _btnOK->setVisible(bool(_validateCallback));
  }
  if (_btnCancel) {
    if (_cancelCallback && !_cancelClick.active())
      _cancelClick = _btnCancel->subscribe(platform::MouseEvent::CLICK,
                                           [this](platform::Event&) { _onCancel(); });
    _btnCancel->setVisible(bool(_cancelCallback));
  }

  // Added before the inputs, so that they lie above the dimming. An overlay already on the stage
  // is not added again.
  if (!onDisplay) pStage->addChild(shared_from_this());

  if (pShowInput && _txtInput) {
    pStage->addChild(_txtInput);
    // The second input takes the focus when it shows (the e-mail dialog's sender), else the
    // first; only if it is still on the stage by then.
    _guard.cancel();
    // A delayed call has no target to be killed by, so the guard is what lets hide() or a newer
    // show() stop it. A later show() with the first input hidden does not cancel it; the visible()
    // test then keeps the focus off that input.
    platform::Tween::delayedCall(FOCUS_DELAY, _guard.guard([this] {
      NativeText* target = _txtSecondInput && _txtSecondInput->stage() && _txtSecondInput->visible()
                               ? _txtSecondInput.get()
                               : _txtInput.get();
      if (target && target->stage() && target->visible()) target->assignFocus();
    }));
  }
  if (_txtSecondInput) {
    if (pShowSecondInput) {
      // Text is touched only when the second input is shown; a hidden one keeps what it had.
      if (pSecondInput) _txtSecondInput->setText(*pSecondInput);
      pStage->addChild(_txtSecondInput);
      _txtSecondInput->setVisible(true);
    } else {
      _txtSecondInput->setVisible(false);
    }
  }
}

void OverlayTextInput::_onValidate() {
  // The callback is moved out before it runs, since it may call show() and store a new one, which
  // clearing afterwards would wipe out. A second click finds nothing to call. The explicit null is
  // needed because a moved-from std::function has an unspecified state.
  Callback callback = std::move(_validateCallback);
  _validateCallback = nullptr;
  if (callback) callback();
}

// Same order as _onValidate(). Only the cancel callback is spent; the validate callback stays set.
void OverlayTextInput::_onCancel() {
  Callback callback = std::move(_cancelCallback);
  _cancelCallback = nullptr;
  if (callback) callback();
}

void OverlayTextInput::showBusy(bool pBusy) {
  if (!pBusy) {
    if (_busy) {
      _busy->stop();
      _busy->setVisible(false);
    }
    return;
  }
  // Made on first use and then kept, so later busy spells only show and restart it. Its position
  // is in the coordinates of _content, 320 being half the 640 width.
  if (!_busy) {
    _busy = BusyIndicator::create(BUSY_RADIUS, BUSY_COLOR);
    _busy->setPosition(320, BUSY_Y);
    _content->addChild(_busy);
  }
  _busy->setVisible(true);
  _busy->start();
}

void OverlayTextInput::hide() {
  showBusy(false);
  // Dropped before the buttons go back: they are shared, and a handler left on one would answer
  // clicks meant for the next overlay.
  _okClick.reset();
  _cancelClick.reset();
  _guard.cancel();
  // The parent may hold the last reference, and removal would then destroy this object while the
  // lines below still use its members. Locking a weak pointer gives null where shared_from_this()
  // would throw if no shared_ptr owns the overlay.
  auto keep = weak_from_this().lock();
  if (parent()) parent()->removeChild(this);
  _giveButtonsBack();
  for (const NativeTextPtr& input : {_txtInput, _txtSecondInput})
    if (input && input->parent()) input->parent()->removeChild(input.get());
}

// Called by both hide() and the destructor. The second call does nothing, because the buttons'
// parent is no longer _content.
void OverlayTextInput::_giveButtonsBack() {
  if (!_interface) return;
  // Only from this overlay: a newer one may hold them by now.
  for (const platform::SimpleButtonPtr& button : {_btnOK, _btnCancel})
    if (button && button->parent() == _content.get()) _interface->addChild(button);
}

std::string OverlayTextInput::getLastInputText() const {
  return _txtInput ? _txtInput->text() : std::string();
}

std::string OverlayTextInput::getLastSecondInputText() const {
  return _txtSecondInput ? _txtSecondInput->text() : std::string();
}

}  // namespace larkmoss::ui
