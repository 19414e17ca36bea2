#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that can be the target of pointer events.
class InteractiveObject : public DisplayObject {
 public:
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  // The hand cursor shows over this object when buttonMode and useHandCursor are both on.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }
  bool isInteractive() const override { return true; }

 private:
  bool mouseEnabled_ = true;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
};

}  // namespace platform
