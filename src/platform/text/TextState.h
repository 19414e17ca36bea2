#pragma once

#include "platform/events/LayerState.h"
#include "platform/text/FontRegistry.h"

namespace platform {

// What the text layer keeps for the whole program: the font set text is laid out with. Every
// runtime shares the one built-in set, made by the first: Pango and cairo keep its fonts open
// until the process ends, and its fontconfig start-up is paid once.
class TextState : public LayerState<TextState> {
 public:
  TextState() : fonts(FontRegistry::embedded()) {}

  FontRegistry& fonts;
};

}  // namespace platform
