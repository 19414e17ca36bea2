#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform {

class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  static constexpr uint32_t ESCAPE = 27;
  static constexpr uint32_t BACK = 16777238;
  static constexpr uint32_t BACKSPACE = 8;
  static constexpr uint32_t ENTER = 13;

  KeyboardEvent(std::string type, uint32_t keyCode, uint32_t charCode = 0)
      : Event(std::move(type), true, true), keyCode(keyCode), charCode(charCode) {}

  uint32_t keyCode;
  uint32_t charCode;
};

}  // namespace platform
