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

  const DisplayObjectPtr& upState() const { return up_; }
  const DisplayObjectPtr& overState() const { return over_; }
  const DisplayObjectPtr& downState() const { return down_; }
  const DisplayObjectPtr& hitTestState() const { return hit_; }
  void setUpState(DisplayObjectPtr s);
  void setOverState(DisplayObjectPtr s);
  void setDownState(DisplayObjectPtr s);
  void setHitTestState(DisplayObjectPtr s);

  bool enabled() const { return enabled_; }
  void setEnabled(bool v);

  State state() const { return state_; }
  // The state object shown now (falls back to up when the current one is missing).
  DisplayObject* currentStateObject() const;
  // Driven by the stage as the pointer moves, presses and releases.
  void setPointerState(bool over, bool pressed);
  // Keeps the pressed look whatever the pointer does, until released (an action that runs a
  // moment after its click shows it meanwhile).
  void setHeldDown(bool held);
  bool heldDown() const { return heldDown_; }

  Rectangle contentBounds() const override;
  bool hitTestContent(Point local) const override;
  void renderContent(Canvas& canvas, double alpha) const override;

 protected:
  void setStage(Stage* stage) override;

 private:
  void setState(State s);
  DisplayObjectPtr up_, over_, down_, hit_;
  State state_ = State::Up;
  bool enabled_ = true;
  bool heldDown_ = false;
  bool pointerOver_ = false, pointerPressed_ = false;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace platform
