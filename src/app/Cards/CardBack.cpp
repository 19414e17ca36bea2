/*
 * Stretches the card back's picture to the given size, each axis on its own, and centres it;
 * without usable pixels the sprite stays empty.
 */
#include "app/Cards/CardBack.h"

#include "larkmoss/tools/AssetLoader.h"

namespace app {

CardBack::CardBack(double pWidth, double pHeight) {
  auto pixels = larkmoss::tools::AssetLoader::getInstance().getBitmap(PICTURE);
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return;
  picture = platform::Bitmap::create(pixels, true);
  picture->setScaleX(pWidth / pixels->width());
  picture->setScaleY(pHeight / pixels->height());
  picture->setPosition(-pWidth / 2, -pHeight / 2);
  addChild(picture);
}

}  // namespace app
