/*
 * Carries one key press or release through the dispatchers as a mutable event, with the key codes
 * and modifier bits to compare it against.
 */
#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform {

class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  static constexpr uint32_t ESCAPE = 27;
  // Does not fit in 16 bits, unlike the other codes here, so key codes must stay 32-bit.
  static constexpr uint32_t BACK = 16777238;
  static constexpr uint32_t BACKSPACE = 8;
  static constexpr uint32_t ENTER = 13;
  static constexpr uint32_t TAB = 9;
  static constexpr uint32_t SPACE = 32;
  static constexpr uint32_t PAGE_UP = 33;
  static constexpr uint32_t PAGE_DOWN = 34;
  static constexpr uint32_t END = 35;
  static constexpr uint32_t HOME = 36;
  static constexpr uint32_t LEFT = 37;
  static constexpr uint32_t UP = 38;
  static constexpr uint32_t RIGHT = 39;
  static constexpr uint32_t DOWN = 40;
  static constexpr uint32_t DELETE = 46;
  static constexpr uint32_t F11 = 122;

  // Modifier bits a host passes with a key.
  static constexpr uint32_t SHIFT = 1;
  // Bits combine by OR: Shift with Control is 3.
  static constexpr uint32_t CONTROL = 2;

  // Bubbles and, unlike a MouseEvent, can have its default action prevented.
  KeyboardEvent(std::string type, uint32_t keyCode, uint32_t charCode = 0)
      : Event(std::move(type), true, true), keyCode(keyCode), charCode(charCode) {}

  uint32_t keyCode;
  uint32_t charCode;
  // The constructor takes no modifiers, so the creator sets these before dispatching.
  bool shiftKey = false;
  bool ctrlKey = false;
};

}  // namespace platform
