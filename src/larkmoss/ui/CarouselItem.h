#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace larkmoss::ui {

// An item of the scaled carousel that can be marked as taken: a display container centred on
// its own origin, with a front picture and an alternative picture beneath it. Any visible
// container can sit in a carousel; only items of this kind can be selected.
class CarouselItem : public platform::Sprite {
 public:
  // The front picture, or none before one is set.
  virtual platform::BitmapPtr bitmap() const = 0;
  // The alternative picture (hidden at first), or none.
  virtual platform::BitmapPtr altBitmap() const = 0;
  // Shows the alternative picture instead of the front one (true), or the reverse. Without an
  // alternative picture nothing changes.
  virtual void viewAltBitmap(bool pAltBitmapVisible) = 0;
};

}  // namespace larkmoss::ui
