#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "larkmoss/ui/BitmapTF.h"
#include "larkmoss/ui/BusyIndicator.h"
#include "larkmoss/ui/NativeText.h"
#include "larkmoss/ui/OverlayPlacement.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace larkmoss::ui {

// A modal overlay over the dimmed screen: a message, up to two one-line inputs (the second with
// its own message) and up to two buttons. Made for one use, shown once or several times in a
// row (a question, then its progress, then its result), then hidden and dropped.
//
// Its buttons are borrowed from the shared layout instance and given back when it is hidden or
// dropped; its inputs are native fields and sit on the stage above it while it shows. It never
// hides itself: each callback or its owner calls hide().
class OverlayTextInput : public platform::Sprite {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* LAYOUT = "OverlayTextInput";
  static constexpr uint32_t DIM_COLOR = 0x110F09;
  static constexpr double DIM_ALPHA = 0.9;
  static constexpr double FOCUS_DELAY = 0.2;
  // Where the busy indicator turns, in the layout's units: below the message, above the buttons.
  static constexpr double BUSY_Y = 280;
  static constexpr double BUSY_RADIUS = 36;
  static constexpr uint32_t BUSY_COLOR = 0xF3E6C4;

  // How the application fits overlays put on the stage to its screen, read when one is made.
  struct ScreenFit {
    double yScale = 1;
    double topMargin = 0;
    double bottomMargin = 0;
  };
  static void setScreenFit(std::function<ScreenFit()> pProvider);
  // Captions and messages; the application sets its own at start-up.
  struct Style {
    std::string font = "Times New Roman";
    int buttonFontSize = 50;
    int messageFontSize = 40;
  };
  static Style& style();

  OverlayTextInput();
  ~OverlayTextInput() override;

  // Shows or updates the overlay. Empty callbacks leave their buttons out; `pSecondInput` none
  // keeps the second input's earlier text. On a shown overlay the texts, captions, callbacks
  // and what shows are replaced; the buttons' handlers stay as they were attached.
  void show(platform::Stage* pStage, const std::string& pMessage, const std::string& pDefaultInput,
            const std::string& pOkLabel, const std::string& pCancelLabel, Callback pOnValidate,
            Callback pOnCancel, bool pShowInput, const std::string& pSecondMessage = "",
            std::optional<std::string> pSecondInput = std::string(), bool pShowSecondInput = false);
  void hide();
  // A turning indicator under the message while work goes on; a new show() takes it away.
  void showBusy(bool pBusy);
  std::string getLastInputText() const;
  std::string getLastSecondInputText() const;

  // For owners and tests; buttons are null when the layout had none to lend.
  const platform::SimpleButtonPtr& validateButton() const { return _btnOK; }
  const platform::SimpleButtonPtr& cancelButton() const { return _btnCancel; }
  const NativeTextPtr& input() const { return _txtInput; }
  const NativeTextPtr& secondInput() const { return _txtSecondInput; }
  const BitmapTFPtr& message() const { return _txtMessage; }
  const BitmapTFPtr& secondMessage() const { return _txtSecondMessage; }
  // None until the overlay was first busy.
  const BusyIndicatorPtr& busyIndicator() const { return _busy; }

 private:
  void _onValidate();
  void _onCancel();
  void _giveButtonsBack();
  NativeTextPtr _input(const char* pName, const OverlayPlacement& pPlace) const;

  platform::SimpleButtonPtr _btnOK;
  platform::SimpleButtonPtr _btnCancel;
  NativeTextPtr _txtInput;
  NativeTextPtr _txtSecondInput;
  BitmapTFPtr _txtMessage;
  BitmapTFPtr _txtSecondMessage;
  BusyIndicatorPtr _busy;
  Callback _validateCallback;
  Callback _cancelCallback;
  platform::MovieClipPtr _interface;
  platform::SpritePtr _content;
  std::weak_ptr<platform::DisplayObject> _stage;

  platform::Subscription _okClick, _cancelClick;
  platform::LifeGuard _guard;
};

using OverlayTextInputPtr = std::shared_ptr<OverlayTextInput>;

}  // namespace larkmoss::ui
