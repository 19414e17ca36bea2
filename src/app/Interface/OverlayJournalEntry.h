#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace larkmoss::ui {
class NativeText;
}

namespace app {

// The modal overlay that edits one journal entry: its date, its topic in a native field, and
// OK, VIEW and DELETE for an entry of the journal, or SAVE and CANCEL for a new one. The
// journal makes it once and shows it for every edit; between edits it is off the stage. It
// shows what it is given and hands back what was typed: the entry itself is the journal's.
class OverlayJournalEntry : public platform::Sprite {
 public:
  static constexpr int RESULT_CANCEL = 0;
  static constexpr int RESULT_VIEW = 1;
  static constexpr int RESULT_VALIDATE = 2;
  static constexpr int RESULT_DELETE = 3;
  static constexpr int RESULT_SAVE = 4;

  static constexpr const char* LAYOUT = "OverlayJournalEntry";
  static constexpr uint32_t DIM_COLOR = 0x110F09;
  static constexpr double DIM_ALPHA = 0.9;
  // Its keys come before the screens' and after those of a question asked above it.
  static constexpr int KEY_PRIORITY = 50;

  // What the overlay shows of one entry.
  struct Shown {
    std::optional<std::string> topic;  // none: the field invites one
    std::string date;                  // as the date line writes it
    bool viewable = false;             // VIEW is offered (a reading this version lays out)
    size_t maxTopicChars = 0;          // 0: no limit
  };
  // The result code, and the topic in the field when the user chose it.
  using Callback = std::function<void(int, const std::string&)>;

  OverlayJournalEntry();
  ~OverlayJournalEntry() override;
  // Construction needs a shared owner; use this.
  static std::shared_ptr<OverlayJournalEntry> create();

  void show(platform::Stage* pStage, const Shown& pShown, Callback pCallback, bool pEditMode);
  void hide();
  std::string getLastInputText() const;

  // For owners and tests.
  const std::shared_ptr<larkmoss::ui::NativeText>& input() const { return _txtInput; }
  const platform::SimpleButtonPtr& validateButton() const { return _btnOK; }
  const platform::SimpleButtonPtr& viewButton() const { return _btnView; }
  const platform::SimpleButtonPtr& deleteButton() const { return _btnDelete; }
  const larkmoss::ui::BitmapTFPtr& dateLabel() const { return _txtDate; }
  const larkmoss::ui::BitmapTFPtr& titleLabel() const { return _txtTitle; }
  bool editMode() const { return _editMode; }

 private:
  void _construct();
  void _onValidate();
  void _onDelete();
  void _onView();
  void _cancel();
  void _finish(int pResult);
  void _onFocusIn();

  platform::SpritePtr _content;
  platform::SimpleButtonPtr _btnOK;
  platform::SimpleButtonPtr _btnDelete;
  platform::SimpleButtonPtr _btnView;
  std::shared_ptr<larkmoss::ui::NativeText> _txtInput;
  larkmoss::ui::BitmapTFPtr _txtDate;
  larkmoss::ui::BitmapTFPtr _txtTitle;
  Callback _callback;
  bool _editMode = false;
  // Counts the shows, so that a late answer knows whether it is still about the same one.
  int _showing = 0;
  bool _toggleOverlay = false;
  std::weak_ptr<platform::DisplayObject> _stage;

  platform::Subscription _okClick, _deleteClick, _viewClick, _focusIn, _keys;
  // The delete question may be answered after the overlay has closed or moved on.
  platform::LifeGuard _guard;
};

using OverlayJournalEntryPtr = std::shared_ptr<OverlayJournalEntry>;

}  // namespace app
