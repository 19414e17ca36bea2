#pragma once

#include <memory>

#include "platform/display/InteractiveObject.h"

namespace platform {

// A button of four states. It shows the over state while the pointer is on it and the down
// state while it is pressed on it; the hit state (never drawn) is the area that takes the
// pointer.
class SimpleButton : public InteractiveObject {
 public:
  enum class State { Up, Over, Down };

  SimpleButton();
  static std::shared_ptr<SimpleButton> create() { return std::make_shared<SimpleButton>(); }

  const DisplayObjectPtr& upState() const { return _up; }
  const DisplayObjectPtr& overState() const { return _over; }
  const DisplayObjectPtr& downState() const { return _down; }
  const DisplayObjectPtr& hitTestState() const { return _hit; }
  void setUpState(DisplayObjectPtr s);
  void setOverState(DisplayObjectPtr s);
  void setDownState(DisplayObjectPtr s);
  void setHitTestState(DisplayObjectPtr s);

  bool enabled() const { return _enabled; }
  void setEnabled(bool v);

  State state() const { return _state; }
  // The state object shown now (falls back to up when the current one is missing).
  DisplayObject* currentStateObject() const;
  // Driven by the stage as the pointer moves, presses and releases.
  void setPointerState(bool over, bool pressed);
  // Keeps the pressed look whatever the pointer does, until released (an action that runs a
  // moment after its click shows it meanwhile).
  void setHeldDown(bool held);
  bool heldDown() const { return _heldDown; }

  Rectangle contentBounds() const override;
  bool hitTestContent(Point local) const override;
  uint64_t contentStamp() const override;
  void renderContent(Canvas& canvas, double alpha) const override;

 protected:
  void setStage(Stage* stage) override;

 private:
  void setState(State s);
  DisplayObjectPtr _up, _over, _down, _hit;
  State _state = State::Up;
  bool _enabled = true;
  bool _heldDown = false;
  bool _pointerOver = false, _pointerPressed = false;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace platform
