#pragma once

#include "platform/events/Event.h"

namespace platform {

// Pointer event; coordinates are design units at the stage and in the listener's target.
class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* CLICK = "click";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  // A turn of the wheel or a two-finger scroll, dispatched to what is under the pointer.
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";

  MouseEvent(std::string type, double stageX, double stageY, bool buttonDown, bool bubbles = true)
      : Event(std::move(type), bubbles, false),
        stageX(stageX),
        stageY(stageY),
        buttonDown(buttonDown) {}

  double stageX;
  double stageY;
  bool buttonDown;
  // Position in the coordinate space of the target, filled in by the stage.
  double localX = 0;
  double localY = 0;
  // Wheel events: how far the content under the pointer is asked to move, in design units;
  // positive deltaY moves it down (the wheel turned away from the user), positive deltaX right.
  double deltaX = 0;
  double deltaY = 0;
};

}  // namespace platform
