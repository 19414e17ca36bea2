/*
 * Stacks a text panel, a picture and a back in one card and turns between them by a state that the
 * owner must first move on from STATE_UNKOWN. The turn from STATE_DRAWN only swaps the back for
 * the picture; later ones run a flip, with the toolbar disabled until the flip's callback enables
 * it. The owner's background is hidden at the end of a turn to the text and shown again when the
 * next turn starts.
 */
#include "app/Cards/Card.h"

#include "app/Cards/CardsFactory.h"
#include "app/Interface/ToolbarRequest.h"
#include "app/Tools/ApplicationManager.h"

namespace app {

Card::Card(platform::BitmapPtr pBackground, int32_t pCardNumber, bool pCardBack, bool pCardFront,
           const std::string& pTextModel, const std::string& pExtraInfo, bool pFullMeaning)
    : number(pCardNumber), _background(std::move(pBackground)) {
  // Loaded before the text panel is built, as CardText reads cardData from the card handed to it.
  cardData = CardsFactory::instance().loadCardData(number);

  cardText = CardText::create(*this, pTextModel, pExtraInfo, pFullMeaning,
                              ApplicationManager::instance().YScale);
  cardTextView = platform::Sprite::create();
  cardText->setPosition(-cardText->width() / 2, -cardText->height() / 2);
  cardTextView->addChild(cardText);
  addChild(cardTextView);

  if (pCardFront) {
    cardFront = CardFront::create(*this);
    addChild(cardFront);
  }
  // A back lies over a front; without a front there is nothing for it to turn to.
  if (pCardBack && cardFront) {
    cardBack = CardBack::create(cardFront->width(), cardFront->height());
    addChild(cardBack);
  }
  // Without a picture the text is the only side: it stays visible and flipCard() turns nothing.
  if (cardFront || cardBack) cardTextView->setVisible(false);
}

void Card::flipCard(platform::Event* e, const std::string& pDirection) {
  if (e) e->stopImmediatePropagation();
  if (state == STATE_UNKOWN || !cardFront) return;
  if (_background) _background->setVisible(true);
  switch (state) {
    case STATE_DRAWN:
      if (cardBack) cardBack->setVisible(false);
      cardFront->setVisible(true);
      state = STATE_FRONT_SHOWN;
      break;
    case STATE_FRONT_SHOWN:
      ToolbarRequest::raise(*this, ToolbarRequest::DISABLE);
      _startFlip(cardFront, cardTextView, pDirection, &Card::_showTextCard);
      state = STATE_TEXT_SHOWN;
      break;
    case STATE_TEXT_SHOWN:
      ToolbarRequest::raise(*this, ToolbarRequest::DISABLE);
      cardText->deactivateScrollingText();
      _startFlip(cardTextView, cardFront, pDirection, &Card::_showFrontCard);
      state = STATE_FRONT_SHOWN;
      break;
    default:
      break;
  }
}

void Card::_startFlip(platform::DisplayObjectPtr pFrom, platform::DisplayObjectPtr pTo,
                      const std::string& pDirection, void (Card::*pDone)()) {
  // Stops a turn still under way, so that two flips do not move the same sides at once.
  if (flip) flip->stop();
  flip = Flip::create(std::move(pFrom), std::move(pTo), FLIP_DURATION, pDirection,
                      _guard.guard([this, pDone] { (this->*pDone)(); }));
  addChild(flip);
}

void Card::_showTextCard() {
  ToolbarRequest::raise(*this, ToolbarRequest::ENABLE);
  if (cardText) cardText->activateScrollingText();
  if (_background) _background->setVisible(false);
}

void Card::_showFrontCard() {
  ToolbarRequest::raise(*this, ToolbarRequest::ENABLE);
}

void Card::cleanup() {
  if (flip) {
    // A flip that still runs would call back into a released card.
    flip->stop();
    if (flip->parent() == this) removeChild(flip.get());
  }
  if (cardText) {
    if (cardTextView) cardTextView->removeChild(cardText.get());
    // Called here rather than left to the destructor, which another holder of the panel could
    // delay: the shared layout needs its arrows back.
    cardText->cleanup();
    cardText.reset();
  }
  if (cardTextView) {
    removeChild(cardTextView.get());
    cardTextView.reset();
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
