#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform {

// The application object: keyDown, activate, deactivate and exiting come from here, so a
// screen can prevent a key's default action (the Back key closing the program).
class NativeApplication : public EventDispatcher {
 public:
  static NativeApplication& instance();

  // Asks the host to end the program after the current frame.
  void exit(int code = 0);
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }
  void resetExit() {
    exitRequested_ = false;
    exitCode_ = 0;
  }

  bool active() const { return active_; }
  // Host side: sends activate or deactivate when the state changes.
  void setActive(bool active);

 private:
  bool exitRequested_ = false;
  int exitCode_ = 0;
  bool active_ = true;
};

}  // namespace platform
