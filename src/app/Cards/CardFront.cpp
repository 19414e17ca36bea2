#include "app/Cards/CardFront.h"

#include <cstdlib>
#include <string>

#include "app/Cards/Card.h"
#include "app/Settings.h"
#include "larkmoss/tools/AssetLoader.h"
#include "platform/io/PictureDecodeAhead.h"

namespace app {

CardFront::CardFront(const Card& pCard) : container(platform::Sprite::create()) {
  addChild(container);
  auto pixels = larkmoss::tools::AssetLoader::getInstance().getBitmap(
      "Card-" + std::to_string(std::abs(pCard.number)));
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return;
  // The face is decoded while the card waits to grow, not in the frame it first shows.
  platform::PictureDecodeAhead::start(pixels);
  picture = platform::Bitmap::create(pixels, true);
  picture->setScaleX(double(Settings::CARD_WIDTH) / pixels->width());
  picture->setScaleY(double(Settings::CARD_HEIGHT) / pixels->height());
  picture->setPosition(-Settings::CARD_WIDTH / 2.0, -Settings::CARD_HEIGHT / 2.0);
  container->addChild(picture);
}

}  // namespace app
