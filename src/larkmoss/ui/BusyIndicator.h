#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"

namespace larkmoss::ui {

// A ring of dots, brightest at its head, that turns while work goes on: it tells the user the
// application is waiting for something, not stuck. Centred on its own origin; turns only while
// started, on the host's clock.
class BusyIndicator : public platform::Sprite {
 public:
  static constexpr int DOTS = 12;
  static constexpr double TURN_SECONDS = 1.2;

  static std::shared_ptr<BusyIndicator> create(double pRadius, uint32_t pColor);
  BusyIndicator(double pRadius, uint32_t pColor);
  ~BusyIndicator() override;

  void start();
  void stop();
  bool spinning() const { return _spinning; }

 private:
  void _turn();

  bool _spinning = false;
};

using BusyIndicatorPtr = std::shared_ptr<BusyIndicator>;

}  // namespace larkmoss::ui
