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
};

}  // namespace platform
