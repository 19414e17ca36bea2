#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace app {

class Card;

// The picture side of a card: the card's picture fitted in 640 x 960, centred on the origin. Never
// turned here: an upside-down card is turned as a whole by its owner.
class CardFront : public platform::Sprite {
 public:
  explicit CardFront(const Card& pCard);
  static std::shared_ptr<CardFront> create(const Card& pCard) {
    return std::make_shared<CardFront>(pCard);
  }

  platform::SpritePtr container;
  // Shows the loaded pixels of the picture asset; none when the asset is missing.
  platform::BitmapPtr picture;
};

using CardFrontPtr = std::shared_ptr<CardFront>;

}  // namespace app
