#include "app/Cards/CardFront.h"

#include <cstdlib>
#include <string>

#include "app/Cards/Card.h"
#include "app/Cards/CardProportions.h"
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
  const auto drawn = CardProportions::fit(Settings::CARD_WIDTH, Settings::CARD_HEIGHT);
  picture->setScaleX(drawn.width / pixels->width());
  picture->setScaleY(drawn.height / pixels->height());
  picture->setPosition(-drawn.width / 2, -drawn.height / 2);
  container->addChild(picture);
}

}  // namespace app
