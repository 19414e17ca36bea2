#pragma once

#include <memory>

#include "larkmoss/ui/GlideSpring.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Subscription.h"

namespace larkmoss::ui {

// Drags a tall content container up and down inside a zone of fixed height: the content follows
// the finger, glides on after release and springs back past its top or bottom. Speeds are in
// units per frame; decays and the spring act once per frame. No clipping: the owner hides what
// lies outside the zone. The stage must outlive the scroller.
class IPhoneScroll : public platform::Sprite {
 public:
  static constexpr double DECAY = 0.93;
  static constexpr double MOUSE_DOWN_DECAY = 0.6;
  static constexpr double SPEED_SPRINGNESS = 0.4;
  static constexpr double BOUNCING_SPRINGESS = 0.2;
  static constexpr double STOP_SPEED = 0.5;
  static constexpr double ARROW_SPEED = 40;
  // How far Up and Down move the text; PageUp and PageDown move this share of the zone.
  static constexpr double KEY_STEP = 48;
  static constexpr double PAGE_SHARE = 0.9;
  // How far a wheel may push the content past an end before the spring takes it back.
  static constexpr double WHEEL_OVERSHOOT = 60;

  IPhoneScroll(platform::DisplayObjectContainerPtr pContent, platform::Stage* pStage,
               double pZoneHeight, bool pMouseChildren = false);
  ~IPhoneScroll() override;

  void start();
  // Puts the content straight back inside its bounds; no spring.
  void stop();
  // Lets go of the content (and of every listener: there is nothing left to scroll).
  void cleanup();
  // The content glides up, bringing later text into view.
  void scrollUp();
  void scrollDown();
  void reset();
  void jumpToTop() { reset(); }
  void updateContentHeight(double pHeight);

  double canvasHeight() const { return _canvasHeight; }
  void setCanvasHeight(double pHeight) { _canvasHeight = pHeight; }
  bool started() const { return _started; }
  void setStarted(bool pStarted) { pStarted ? start() : stop(); }
  const platform::DisplayObjectContainerPtr& myScrollElement() const { return _myScrollElement; }

 private:
  void _setContent(platform::DisplayObjectContainerPtr pContent, bool pMouseChildren);
  void _removeListeners();
  // Where the content rests from `pOffset`: at the top, at the bottom, or where it is.
  double _restOffset(double pOffset) const;
  static GlideSpring::Tuning _tuning();
  void _onMouseDown(platform::Event& e);
  void _onMouseMove(platform::Event& e);
  void _onMouseUp(platform::Event& e);
  void _onWheel(platform::Event& e);
  void _onKeyDown(platform::Event& e);
  void _onEnterFrame();

  platform::DisplayObjectContainerPtr _myScrollElement;
  platform::Stage* _stage;
  double _canvasHeight;
  int _textHeight = 0;
  int _initialPos = 0;
  GlideSpring _motion{_tuning()};
  bool _started = false;

  // The press listener sits on the content, which may be dropped while it is there.
  platform::Subscription _pressListener;
  platform::Subscription _stageListeners[3];  // release, move, frame
  platform::Subscription _wheel;
  platform::Subscription _keys;
};

}  // namespace larkmoss::ui
