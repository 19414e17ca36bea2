/*
 * Attaches a screen to its container with its first visibility set, and draws display objects into
 * bitmaps.
 */
#include "app/Screen/Screen.h"

namespace app {

void Screen::addToContainer(const platform::DisplayObjectContainerPtr& pContainer, bool visible) {
  _container = pContainer.get();
  if (!pContainer) return;
  pContainer->addChild(shared_from_this());
  // Virtual calls: a derived screen's own showScreen runs here, already parented.
  visible ? showScreen() : hideScreen();
}

void Screen::drawIntoBitmap(const platform::DisplayObject& pObject, int pX, int pY,
                            platform::BitmapData& pDrawTo, bool pClearBitmap) {
  if (pClearBitmap) pDrawTo.fillRect(pDrawTo.rect(), 0);
  pDrawTo.draw(pObject, platform::Matrix::translation(pX, pY));
}

}  // namespace app
