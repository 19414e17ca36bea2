#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CardData.h"
#include "app/Cards/CardBack.h"
#include "app/Cards/CardFront.h"
#include "app/Cards/CardText.h"
#include "app/Interface/Flip.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/events/LifeGuard.h"

namespace app {

// A card at full size, centred on its own origin: its picture on one side, its text panel on
// the other, turned over with a flip. While the picture shows, the owner's background shows
// around it; while the opaque text panel is fully shown, the background is hidden.
class Card : public platform::Sprite {
 public:
  static constexpr int32_t STATE_UNKOWN = 0;
  static constexpr int32_t STATE_DRAWN = 1;
  static constexpr int32_t STATE_FRONT_SHOWN = 2;
  static constexpr int32_t STATE_TEXT_SHOWN = 3;
  static constexpr double FLIP_DURATION = 0.6;

  // `pBackground` may be null; `pTextModel` names the text panel's layout; `pExtraInfo` ends
  // the text panel (empty for none).
  Card(platform::BitmapPtr pBackground, int32_t pCardNumber, bool pCardBack, bool pCardFront,
       const std::string& pTextModel, const std::string& pExtraInfo, bool pFullMeaning);
  static std::shared_ptr<Card> create(platform::BitmapPtr pBackground, int32_t pCardNumber,
                                      bool pCardBack, bool pCardFront,
                                      const std::string& pTextModel, const std::string& pExtraInfo,
                                      bool pFullMeaning) {
    return std::make_shared<Card>(std::move(pBackground), pCardNumber, pCardBack, pCardFront,
                                  pTextModel, pExtraInfo, pFullMeaning);
  }

  // Turns the card over; `e` is the toolbar button's press (none after a swipe). The state
  // names the side the card is turning to while a flip runs.
  void flipCard(platform::Event* e = nullptr, const std::string& pDirection = "left");
  void cleanup();

  int32_t number;
  CardData cardData;
  int32_t state = STATE_UNKOWN;
  std::shared_ptr<CardText> cardText;
  platform::SpritePtr cardTextView;
  CardFrontPtr cardFront;
  CardBackPtr cardBack;
  std::shared_ptr<Flip> flip;

 private:
  void _startFlip(platform::DisplayObjectPtr pFrom, platform::DisplayObjectPtr pTo,
                  const std::string& pDirection, void (Card::*pDone)());
  void _showTextCard();
  void _showFrontCard();

  platform::BitmapPtr _background;
  platform::LifeGuard _guard;
};

using CardPtr = std::shared_ptr<Card>;

}  // namespace app
