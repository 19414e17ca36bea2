#pragma once

#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/events/Subscription.h"

namespace platform {

class DisplayObject;
class InteractiveObject;
class KeyboardEvent;
class Shape;
class Stage;

// Moves a focus with the keyboard across what can be pressed on a stage and draws a ring around
// it: Tab and Shift+Tab in reading order, the arrow keys to the nearest one that way. Enter and
// Space press the focused object (Enter presses the default button when nothing or a text field
// is focused), Escape the cancel button (the Back key stays the screens'). What can be
// pressed is what a tap at its middle would
// reach: objects under a modal cover are left out by themselves. The ring shows from the first
// key that moves the focus until the pointer is used. Call only on the interface thread.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(Stage& stage);
  ~KeyboardFocus();
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  // A key no listener prevented; true when it was used here.
  bool keyDown(const KeyboardEvent& e);
  // The pointer was pressed: the ring hides until a key moves the focus again.
  void pointerUsed();
  void hideRing() { showRing(false); }

  // What can take the focus now, in reading order.
  std::vector<std::shared_ptr<InteractiveObject>> candidates() const;
  std::shared_ptr<InteractiveObject> focused() const { return _focused.lock(); }
  void setFocus(const std::shared_ptr<InteractiveObject>& o);
  bool ringShown() const;
  // The ring's rectangle on the stage (design units), empty when hidden.
  Rectangle ringBounds() const;

 private:
  enum class Move { Next, Previous, Left, Right, Up, Down };
  bool move(Move m);
  // Presses `o` at its middle as a tap would.
  void press(InteractiveObject& o);
  std::shared_ptr<InteractiveObject> withRole(int role) const;
  // Where the focus is now: the focused object while it can take it, else a text field that
  // took the keyboard by a tap.
  std::shared_ptr<InteractiveObject> current(
      const std::vector<std::shared_ptr<InteractiveObject>>& among) const;
  void showRing(bool show);
  void followFocus();

  Stage& _stage;
  std::weak_ptr<InteractiveObject> _focused;
  std::shared_ptr<Shape> _ring;
  Subscription _frame;
  bool _pressing = false;
  double _ringWidth = 0, _ringHeight = 0;
  // Where the focus last was, for going on from there once that object is gone.
  bool _hadFocus = false;
  Point _lastPoint;
};

}  // namespace platform
