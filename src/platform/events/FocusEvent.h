/*
 * Names the focus events and builds them bubbling but not cancelable, so preventDefault() has no
 * effect.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform {

class FocusEvent : public Event {
 public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";
  explicit FocusEvent(std::string type) : Event(std::move(type), true, false) {}
};

}  // namespace platform
