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

  // What Escape presses (Cancel) and what Enter presses when no other button has the keyboard
  // focus (Default), among what can be pressed at the time.
  enum class KeyRole { None, Default, Cancel };
  KeyRole keyRole() const { return _keyRole; }
  void setKeyRole(KeyRole r) { _keyRole = r; }
  // Whether Tab and the arrow keys stop here: buttons, unless switched off.
  virtual bool takesKeyboardFocus() const { return _buttonMode && _tabEnabled; }
  void setTabEnabled(bool v) { _tabEnabled = v; }
  // A text field that the typed keys go to now.
  virtual bool hasTypingFocus() const { return false; }
  // The keyboard focus arrives or leaves (a text field starts or stops taking typed keys).
  virtual void keyboardFocusIn() {}
  virtual void keyboardFocusOut() {}

 private:
  bool _mouseEnabled = true;
  bool _buttonMode = false;
  bool _useHandCursor = true;
  bool _tabEnabled = true;
  KeyRole _keyRole = KeyRole::None;
};

}  // namespace platform
