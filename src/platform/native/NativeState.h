#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/LayerState.h"
#include "platform/native/Clipboard.h"
#include "platform/native/DeviceInfo.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/RatingPrompt.h"

namespace platform {

class DialogBox;
class ModalPanel;
class NativeTextInput;
class Stage;

// What the device services keep for the whole program: the device being played, the open
// dialog boxes and modal panels, the text input with the focus, and the hooks tests replace.
class NativeState : public LayerState<NativeState> {
 public:
  // On the first profile of the table (the desktop the program runs on).
  NativeState();

  DeviceProfile profile;
  std::vector<DialogBox*> dialogBoxes;
  std::vector<ModalPanel*> modalPanels;
  NativeTextInput* focusedInput = nullptr;
  // What an input method still has to commit of a composition a field typed when it lost the
  // focus (the part not yet arrived), while it is awaited.
  std::optional<std::string> lateCommit;
  Clipboard::Backend clipboardBackend;
  // The clipboard of a run without a window.
  std::string clipboardText;
  std::string primaryText;
  DeviceInfo::BackButtonObserver backButtonObserver;
  RatingPrompt::Clock ratingClock;
  std::string alertTheme = "device:default:light";
  Stage* alertSurface = nullptr;
  std::function<void()> mailFailureHandler;
};

}  // namespace platform
