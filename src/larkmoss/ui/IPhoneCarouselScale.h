#pragma once

#include <functional>
#include <vector>

#include "larkmoss/ui/GlideSpring.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Subscription.h"

namespace larkmoss::ui {

// A horizontal strip of items that the user drags and flings. Every item is scaled by the
// distance of its centre from the nearer side of the canvas; a short tap on an item reports its
// 1-based position. The strip moves by moving the content container; items are laid out inside
// it. Speeds are in units per frame; decays and the spring act once per frame. The stage given
// to start() must outlive the carousel.
class IPhoneCarouselScale : public platform::Sprite {
 public:
  static constexpr double DECAY = 0.93;
  static constexpr double MOUSE_DOWN_DECAY = 0.75;
  static constexpr double SPEED_SPRINGNESS = 0.4;
  static constexpr double BOUNCING_SPRINGESS = 0.2;
  static constexpr double STOP_SPEED = 0.5;
  static constexpr double TAP_TOLERANCE = 30;
  static constexpr double VISIBLE_BAND = 640;
  static constexpr double ARROW_SPEED = 30;
  static constexpr int START_LAYOUT_PASSES = 10;
  static constexpr int CENTRING_PASSES = 6;
  static constexpr double SELECTION_LIFT = 150;
  static constexpr double SELECTION_SECONDS = 0.25;
  static constexpr double DIMMED_ALPHA = 0.7;
  // Positions are exact reals, so the spring would never reach its end exactly: this close to
  // the end counts as there.
  static constexpr double SPRING_END = 0.05;

  using ClickCallback = std::function<void(int)>;

  IPhoneCarouselScale(platform::DisplayObjectContainerPtr pContent, ClickCallback pClickCallback,
                      double pMinScale, double pMaxScale, int pScaleFactor, int pHSpacing,
                      double pCanvasWidth, bool pEndless = false);
  ~IPhoneCarouselScale() override;

  // Rebuilds the item list from the content's visible child containers, in child order.
  void updateCarouselContent();
  void start(platform::Stage* pStage);
  // Puts the strip straight back inside its bounds; no spring.
  void stop();
  void cleanup();
  // The strip glides left, bringing later items in.
  void scrollLeft();
  void scrollRight();
  void scrollToMiddle();
  // Item numbers are 1-based.
  void isolateElement(int pElement);
  void showAllElements();
  // Marks an item as taken: its front picture lifts off to reveal the alternative one and the
  // item is dimmed, which makes it untappable. Only CarouselItems can be taken.
  void selectElement(int pElement);

  bool started() const { return _started; }
  // Extent of the strip in content coordinates.
  double totalWidth() const { return _totalWidth; }
  const platform::DisplayObjectContainerPtr& myScrollElement() const { return _myScrollElement; }

 private:
  void _scaleElement(platform::DisplayObject& pElement, bool pForceScale);
  void _updateElements(bool pForceScale);
  int _getElementUnderMouse(platform::Point pStagePoint) const;
  // The rest position nearest to offset pOffset: pOffset itself when it is within bounds.
  double _restOffset(double pOffset) const;
  void _removeListeners();
  static GlideSpring::Tuning _tuning();
  void _onMouseDown(platform::Event& e);
  void _onMouseMove(platform::Event& e);
  void _onMouseUp(platform::Event& e);
  void _onWheel(platform::Event& e);
  // Left and Right bring the next item to the middle, Enter and Space take the one there.
  void _onKeyDown(platform::Event& e);
  // The item nearest the middle (0-based), -1 when none.
  int _frontElement() const;
  void _onEnterFrame();

  platform::DisplayObjectContainerPtr _myScrollElement;
  std::vector<platform::DisplayObjectContainerPtr> _elements;
  ClickCallback _clickCallback;
  double _minScale, _maxScale;
  int _scaleFactor;
  int _hSpacing;
  double _canvasWidth;
  bool _endless;
  int _initialPos = 0;
  double _totalWidth = 0;
  GlideSpring _motion{_tuning()};
  // Where the press began, for telling a tap from a drag.
  platform::Point _mouseDownPoint;
  int _clickedElement = 0;
  bool _started = false;

  platform::Stage* _stage = nullptr;
  platform::Subscription _stageListeners[4];  // press, release, move, frame
  platform::Subscription _wheel;
  platform::Subscription _keys;
  // Where a key sends the strip, while it glides there.
  int _keyItem = 0;
  bool _keyGliding = false;
};

}  // namespace larkmoss::ui
