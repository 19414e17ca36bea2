#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace app {

// The back of a card at a given size, centred on the origin, on the pixels of "CardBack".
class CardBack : public platform::Sprite {
 public:
  static constexpr const char* PICTURE = "CardBack";

  CardBack(double pWidth, double pHeight);
  static std::shared_ptr<CardBack> create(double pWidth, double pHeight) {
    return std::make_shared<CardBack>(pWidth, pHeight);
  }

  // None when the picture asset is missing.
  platform::BitmapPtr picture;
};

using CardBackPtr = std::shared_ptr<CardBack>;

}  // namespace app
