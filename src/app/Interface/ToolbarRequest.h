#pragma once

#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/Event.h"

namespace app {

// What a card or a reading asks of the toolbar of the screen it is on. It bubbles up the display
// tree to that screen, which holds the toolbar: nothing below the screens reaches for it.
class ToolbarRequest : public platform::Event {
 public:
  // No button answers while something moves (a flip, a card opening).
  static constexpr const char* DISABLE = "toolbarDisable";
  static constexpr const char* ENABLE = "toolbarEnable";
  // Out of sight at once (the user scrolls or picks).
  static constexpr const char* HIDE = "toolbarHide";

  explicit ToolbarRequest(std::string pType) : platform::Event(std::move(pType), true) {}

  // Raises one of the three from `pSource`; nothing hears it off the display tree.
  static void raise(platform::DisplayObject& pSource, const char* pType) {
    ToolbarRequest request(pType);
    pSource.dispatchEvent(request);
  }
};

}  // namespace app
