#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Cards/CardBack.h"
#include "app/Cards/CardThumbnail.h"
#include "app/Interface/Flip.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"

namespace app {

// A small card of a reading's position that turns between its back and its face.
class CardPreview : public platform::Sprite {
 public:
  static constexpr int32_t STATE_UNKOWN = 0;
  static constexpr int32_t STATE_BACK_SHOWN = 1;
  static constexpr int32_t STATE_FRONT_SHOWN = 2;
  static constexpr double FLIP_DURATION = 0.6;

  CardPreview(int32_t pCardNumber, bool pCardBack, bool pCardFront);
  static std::shared_ptr<CardPreview> create(int32_t pCardNumber, bool pCardBack, bool pCardFront) {
    return std::make_shared<CardPreview>(pCardNumber, pCardBack, pCardFront);
  }

  // Turns the card to its other side; `e`, when given, goes no further.
  void flipCard(platform::Event* e = nullptr, const std::string& pDirection = "left");
  void cleanup();

  int32_t number;
  int32_t state = STATE_UNKOWN;
  CardThumbnailPtr cardFront;
  CardBackPtr cardBack;
  std::shared_ptr<Flip> flip;
};

using CardPreviewPtr = std::shared_ptr<CardPreview>;

}  // namespace app
