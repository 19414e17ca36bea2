#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform {

// The application object: keyDown, activate, deactivate and exiting come from here, so a
// screen can prevent a key's default action (the Back key closing the program).
class NativeApplication : public EventDispatcher {
 public:
  // The application object of the current runtime.
  static NativeApplication& instance();

  // Asks the host to end the program after the current frame.
  void exit(int code = 0);
  bool exitRequested() const { return _exitRequested; }
  int exitCode() const { return _exitCode; }
  void resetExit() {
    _exitRequested = false;
    _exitCode = 0;
  }

  bool active() const { return _active; }
  // Host side: sends activate or deactivate when the state changes.
  void setActive(bool active);

 private:
  bool _exitRequested = false;
  int _exitCode = 0;
  bool _active = true;
};

}  // namespace platform
