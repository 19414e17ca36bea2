/*
 * Builds and runs the modal form for one journal entry. Construction makes the pieces once, and
 * each show() fills them with an entry's data. Listeners and stage children are attached only when
 * the form is not yet on the stage, and hide() takes them off again. The button and key handlers
 * hide the form first and then report through _finish(), so the owner's callback runs with the
 * form already down. The native text field sits on the stage beside the form, not inside it, so
 * the two are placed, added and removed separately.
 */
#include "app/Interface/OverlayJournalEntry.h"

#include <utility>

#include "app/Interface/Overlay.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/ui/NativeText.h"
#include "larkmoss/ui/OverlayPlacement.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/text/TextField.h"

namespace app {

using larkmoss::tools::FormHelper;

namespace {

// A key without a text gives an empty string, so callers can pass the result straight to a label.
std::string text(const char* pKey) {
  return _(pKey).value_or("");
}

}  // namespace

// show() hands the stage shared_from_this(), which works only once a shared_ptr owns the object.
std::shared_ptr<OverlayJournalEntry> OverlayJournalEntry::create() {
  return std::make_shared<OverlayJournalEntry>();
}

OverlayJournalEntry::OverlayJournalEntry() : _content(platform::Sprite::create()) {
  _construct();
}

OverlayJournalEntry::~OverlayJournalEntry() {
  // hide() only takes the field off the stage and keeps it for the next show, so it is disposed of
  // here.
  if (_txtInput) _txtInput->dispose();
}

void OverlayJournalEntry::_construct() {
  const ApplicationManager& application = ApplicationManager::instance();
  // The dim is drawn on the overlay itself, so the placement applied to _content does not move or
  // scale it.
  graphics().beginFill(DIM_COLOR, DIM_ALPHA);
  graphics().drawRect(0, 0, 640, 960);
  graphics().endFill();

  // Without a layout, the field, labels and buttons stay null, which is why the other methods test
  // each one before use.
  platform::MovieClipPtr layout = larkmoss::tools::AssetLoader::getInstance().getSwf(LAYOUT);
  const larkmoss::ui::OverlayPlacement place = larkmoss::ui::OverlayPlacement::fit(
      application.YScale, application.safeTopMargin, application.safeBottomMargin,
      layout ? larkmoss::ui::OverlayPlacement::bottomOf(*layout) : 0);
  place.applyTo(*_content);
  if (layout) {
    auto field = [&](const char* pName) {
      return dynamic_cast<platform::TextField*>(layout->getChildByName(pName));
    };
    // This field never becomes a child of _content, so the placement has to be worked into its
    // position and width by hand: a box 400 wide at scaleX 0.9 becomes 360.
    if (platform::TextField* input = field("txtInput")) {
      _txtInput = FormHelper::cloneStageText(input);
      _txtInput->setPosition(place.mapX(input->x()), place.mapY(input->y()));
      if (place.scaleX != 1) _txtInput->setWidth(input->boxWidth() * place.scaleX);
      _txtInput->setAutoCorrect(true);
    }
    _txtDate = FormHelper::cloneTextField(field("txtDate"));
    _txtTitle = FormHelper::cloneTextField(field("txtTitle"));
    if (_txtTitle)
      FormHelper::setTextFieldText(*_txtTitle, text("JOURNAL_ENTRY"),
                                   Settings::DEFAULT_BUTTON_FONT);
    auto button = [&](const char* pName) {
      auto b = std::dynamic_pointer_cast<platform::SimpleButton>(layout->childByName(pName));
      if (b) FormHelper::setButtonBackground(*b, "ButtonIdle", "ButtonPressed");
      return b;
    };
    _btnOK = button("btnValidate");
    _btnView = button("btnView");
    _btnDelete = button("btnDelete");
    if (_btnOK) _btnOK->setKeyRole(platform::InteractiveObject::KeyRole::Default);
    if (_btnView)
      FormHelper::setButtonText(*_btnView, text("VIEW"), Settings::DEFAULT_BUTTON_FONT,
                                Settings::JOURNAL_ENTRY_BUTTON_FONT_SIZE);
  }
  for (const platform::DisplayObjectPtr& child :
       {platform::DisplayObjectPtr(_txtDate), platform::DisplayObjectPtr(_txtTitle),
        platform::DisplayObjectPtr(_btnOK), platform::DisplayObjectPtr(_btnView),
        platform::DisplayObjectPtr(_btnDelete)})
    if (child) _content->addChild(child);
  addChild(_content);
}

// Calling this while the form is up swaps the entry, callback and mode but leaves listeners and
// toolbar alone. With a null stage nothing happens and the callback is not kept.
void OverlayJournalEntry::show(platform::Stage* pStage, const Shown& pShown, Callback pCallback,
                               bool pEditMode) {
  if (!pStage) return;
  _stage = pStage->weak_from_this();
  _callback = std::move(pCallback);
  _editMode = pEditMode;
  ++_showing;
  // A delete question left from an earlier entry no longer applies.
  _guard.cancel();

  const char* font = Settings::DEFAULT_BUTTON_FONT;
  const int size = Settings::JOURNAL_ENTRY_BUTTON_FONT_SIZE;
  // The same two buttons serve both modes; _onValidate() and _cancel() choose the result code from
  // the same _editMode, so captions and codes must change together.
  if (_btnOK) FormHelper::setButtonText(*_btnOK, text(_editMode ? "OK" : "SAVE"), font, size);
  if (_btnDelete)
    FormHelper::setButtonText(*_btnDelete, text(_editMode ? "DELETE" : "CANCEL"), font, size);
  if (_btnView) _btnView->setVisible(_editMode && pShown.viewable);

  if (_txtInput) {
    _txtInput->setMaxChars(int(pShown.maxTopicChars));
    // Only an absent topic brings up the prompt; a topic that is present but empty shows as an
    // empty field.
    _txtInput->setText(pShown.topic ? *pShown.topic : text("ENTER_TOPIC"));
  }
  if (_txtDate)
    FormHelper::setBitmapTextAdaptFontSize("<u>Date: " + pShown.date + "</u>", *_txtDate, 0, font);

  if (!stage()) {
    // A missing button yields an empty subscription, so the three assignments below need no checks
    // of their own.
    auto click = [this](const platform::SimpleButtonPtr& pButton,
                        void (OverlayJournalEntry::*pOn)()) {
      if (!pButton) return platform::Subscription();
      return pButton->subscribe(platform::MouseEvent::CLICK,
                                [this, pOn](platform::Event&) { (this->*pOn)(); });
    };
    _okClick = click(_btnOK, &OverlayJournalEntry::_onValidate);
    _deleteClick = click(_btnDelete, &OverlayJournalEntry::_onDelete);
    _viewClick = click(_btnView, &OverlayJournalEntry::_onView);
    // Escape and the Back key close it unchanged, before any screen below sees them.
    _keys = platform::NativeApplication::instance().subscribe(
        platform::KeyboardEvent::KEY_DOWN,
        [this](platform::Event& e) {
          auto code = static_cast<platform::KeyboardEvent&>(e).keyCode;
          if (code != platform::KeyboardEvent::ESCAPE && code != platform::KeyboardEvent::BACK)
            return;
          e.preventDefault();
          e.stopImmediatePropagation();
          hide();
          // Leaving by key reports a cancel in both modes, whereas _cancel() would report a
          // deletion in edit mode.
          _finish(RESULT_CANCEL);
        },
        false, KEY_PRIORITY);
    pStage->addChild(shared_from_this());
    if (_txtInput) {
      _focusIn = _txtInput->subscribe(platform::FocusEvent::FOCUS_IN,
                                      [this](platform::Event&) { _onFocusIn(); });
      pStage->addChild(_txtInput);
      _txtInput->setVisible(true);
    }

    // Whether the toolbar comes back on hiding is decided when the overlay goes up.
    Overlay* toolbar = Overlay::exists() ? &Overlay::instance() : nullptr;
    // Read only on the way up: a second show() would otherwise look at a toolbar this form has
    // already disabled, and hide() would not bring it back.
    _toggleOverlay = toolbar && toolbar->isEnabled;
    if (_toggleOverlay) toolbar->disableOverlay();
  }
}

// Does not call the callback, so an owner that hides the form directly gets no result. Repeating
// it is harmless, as each step checks or clears its own state.
void OverlayJournalEntry::hide() {
  _okClick.reset();
  _deleteClick.reset();
  _viewClick.reset();
  _focusIn.reset();
  _keys.reset();
  _guard.cancel();
  // The parent may hold the last reference; this one keeps the object alive to the end of the
  // method.
  auto keep = weak_from_this().lock();
  if (parent()) parent()->removeChild(this);
  if (_txtInput) {
    if (_txtInput->parent()) _txtInput->parent()->removeChild(_txtInput.get());
    _txtInput->setVisible(false);
  }
  if (_toggleOverlay && Overlay::exists()) Overlay::instance().enableOverlay();
  _toggleOverlay = false;
}

std::string OverlayJournalEntry::getLastInputText() const {
  return _txtInput ? _txtInput->text() : std::string();
}

void OverlayJournalEntry::_onFocusIn() {
  // Clears the field only while it holds the prompt, so a real topic stays for editing.
  if (_txtInput && _txtInput->text() == text("ENTER_TOPIC")) _txtInput->setText("");
}

void OverlayJournalEntry::_onValidate() {
  hide();
  _finish(_editMode ? RESULT_VALIDATE : RESULT_SAVE);
}

void OverlayJournalEntry::_onView() {
  hide();
  _finish(RESULT_VIEW);
}

void OverlayJournalEntry::_onDelete() {
  // For a new entry this button reads CANCEL, and there is nothing stored to ask about.
  if (!_editMode) {
    _cancel();
    return;
  }
  // Answered only while this overlay still shows the entry it asked about.
  const int asked = _showing;
  larkmoss::tools::AlertManager::instance().showQuestionDialog(
      "", text("DO_YOU_WANT_TO_DELETE_ENTRY"), text("YES"), text("NO"), _guard.guard([this, asked] {
        // If the question was asked at _showing 3 and the form has since been shown again, the
        // count is 4 and a late YES does nothing.
        if (stage() && _showing == asked) _cancel();
      }),
      nullptr);
}

void OverlayJournalEntry::_cancel() {
  hide();
  _finish(_editMode ? RESULT_DELETE : RESULT_CANCEL);
}

void OverlayJournalEntry::_finish(int pResult) {
  // The completion may show this overlay again for another entry.
  Callback callback = _callback;
  // Run from a copy, because a show() inside it assigns _callback and would replace the function
  // while it is running. The text can still be read here, since hide() leaves it in the field.
  if (callback) callback(pResult, getLastInputText());
}

}  // namespace app
