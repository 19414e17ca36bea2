#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that can be the target of pointer events.
class InteractiveObject : public DisplayObject {
 public:
  bool mouseEnabled() const { return _mouseEnabled; }
  void setMouseEnabled(bool v) { _mouseEnabled = v; }
  // The hand cursor shows over this object when buttonMode and useHandCursor are both on.
  bool buttonMode() const { return _buttonMode; }
  void setButtonMode(bool v) { _buttonMode = v; }
  bool useHandCursor() const { return _useHandCursor; }
  void setUseHandCursor(bool v) { _useHandCursor = v; }
  bool isInteractive() const override { return true; }

 private:
  bool _mouseEnabled = true;
  bool _buttonMode = false;
  bool _useHandCursor = true;
};

}  // namespace platform
