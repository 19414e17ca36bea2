#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/LifeGuard.h"

namespace app {

// Turns one view into another: the first narrows to a vertical line about its centre, then the
// second widens from that line. Starts at once; the owner attaches it as a child while it runs
// and it detaches itself when it ends. It has no content of its own.
class Flip : public platform::DisplayObject {
 public:
  // The first half ends at this vertical scale: the view loses a tenth of its height.
  static constexpr double NARROW_SCALE_Y = 0.9;

  Flip(platform::DisplayObjectPtr frontObject, platform::DisplayObjectPtr backObject,
       double timeInSeconds, std::string flipFromSide,
       std::function<void()> pCallbackFunction = nullptr);
  static std::shared_ptr<Flip> create(platform::DisplayObjectPtr frontObject,
                                      platform::DisplayObjectPtr backObject, double timeInSeconds,
                                      std::string flipFromSide,
                                      std::function<void()> pCallbackFunction = nullptr) {
    return std::make_shared<Flip>(std::move(frontObject), std::move(backObject), timeInSeconds,
                                  std::move(flipFromSide), std::move(pCallbackFunction));
  }

  // Stops the turn where it is, without calling back (the owner is being released).
  void stop();
  bool running() const { return _running; }

  platform::DisplayObjectPtr firstView;
  platform::DisplayObjectPtr secondView;
  double duration;
  // "left" or "right"; both turn the same way.
  std::string initFromSide;

 private:
  void _firstHalfDone();
  void _secondHalfDone();

  std::function<void()> _callback;
  bool _running = false;
  // Tween completions may outlive the flip: they run only while this is held.
  platform::LifeGuard _guard;
};

}  // namespace app
