/*
 * Builds a small card from a cloned thumbnail with an optional back over it, and turns it with a
 * flip between the two. The back takes its size from the thumbnail, so a card asked for without a
 * face stays empty. The owner has to set state to the side that shows before flipCard() has an
 * effect.
 */
#include "app/Cards/CardPreview.h"

#include "app/Cards/ThumbnailsFactory.h"
#include "app/Interface/ToolbarRequest.h"

namespace app {

CardPreview::CardPreview(int32_t pCardNumber, bool pCardBack, bool pCardFront)
    : number(pCardNumber) {
  if (!pCardFront) return;
  cardFront = ThumbnailsFactory::instance().getClonedThumbnail(number);
  cardFront->setScale(1);
  cardFront->setPosition(0, 0);
  addChild(cardFront);
  if (!pCardBack) return;
  cardFront->setVisible(false);
  cardBack = CardBack::create(cardFront->width(), cardFront->height());
  cardBack->setScale(1);
  addChild(cardBack);
}

void CardPreview::flipCard(platform::Event* e, const std::string& pDirection) {
  if (e) e->stopImmediatePropagation();
  // Nothing to turn yet: the toolbar is left as it is, as nobody would enable it again.
  if (state == STATE_UNKOWN || !cardFront || !cardBack) return;
  ToolbarRequest::raise(*this, ToolbarRequest::DISABLE);
  if (flip) flip->stop();
  // State changes as the flip starts, so a second call during a turn heads back to the side it
  // came from.
  if (state == STATE_BACK_SHOWN) {
    flip = Flip::create(cardBack, cardFront, FLIP_DURATION, pDirection);
    state = STATE_FRONT_SHOWN;
  } else {
    flip = Flip::create(cardFront, cardBack, FLIP_DURATION, pDirection);
    state = STATE_BACK_SHOWN;
  }
  addChild(flip);
}

void CardPreview::cleanup() {
  if (flip) {
    flip->stop();
    if (flip->parent() == this) removeChild(flip.get());
  }
  if (cardFront) {
    removeChild(cardFront.get());
    cardFront.reset();
  }
  if (cardBack) {
    removeChild(cardBack.get());
    cardBack.reset();
  }
}

}  // namespace app
