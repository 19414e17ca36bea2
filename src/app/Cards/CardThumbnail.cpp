/*
 * Places a front picture and an optional alternative inside one child sprite. setBitmap scales
 * both to the size that CardProportions gives for the thumbnail box, and viewAltBitmap afterwards
 * switches which of the two is visible. Both pictures may be null.
 */
#include "app/Cards/CardThumbnail.h"

#include "app/Cards/CardProportions.h"
#include "app/Settings.h"

namespace app {

CardThumbnail::CardThumbnail() : _container(platform::Sprite::create()) {
  addChild(_container);
}

void CardThumbnail::setBitmap(platform::BitmapPtr pBitmap, platform::BitmapPtr pAltBitmap,
                              bool pReversed) {
  if (_bitmap) _container->removeChild(_bitmap.get());
  if (_altBitmap) _container->removeChild(_altBitmap.get());
  _bitmap = std::move(pBitmap);
  _altBitmap = std::move(pAltBitmap);
  const auto drawn = CardProportions::fit(Settings::THUMBNAIL_WIDTH, Settings::THUMBNAIL_HEIGHT);
  const auto* pixels = _bitmap ? _bitmap->bitmapData().get() : nullptr;
  if (pixels && pixels->width() > 0 && pixels->height() > 0) {
    // Scaled by the picture's real pixel size, so sources of different sizes fill the same box.
    // Zero sizes were ruled out above because they are divisors here.
    _bitmap->setScaleX(drawn.width / pixels->width());
    _bitmap->setScaleY(drawn.height / pixels->height());
    _bitmap->setPosition(-_bitmap->width() / 2, -_bitmap->height() / 2);
  }
  if (_altBitmap) {
    // A 213 x 320 alternative covers the front as the front is drawn.
    _altBitmap->setScaleX(drawn.width / Settings::THUMBNAIL_WIDTH);
    _altBitmap->setScaleY(drawn.height / Settings::THUMBNAIL_HEIGHT);
    // Taken before the front is turned below, because the turn moves the front's position to its
    // opposite corner.
    _altBitmap->setPosition(_bitmap ? _bitmap->x() : 0, _bitmap ? _bitmap->y() : 0);
    _container->addChild(_altBitmap);
  }
  if (!_bitmap) return;
  if (pReversed) {
    // Negative scales on both axes make the half turn, after which the picture extends left and up
    // from its position. A box 200 wide starting at -100 is therefore moved to 100 and still
    // covers -100 to 100.
    _bitmap->setScaleX(-_bitmap->scaleX());
    _bitmap->setScaleY(-_bitmap->scaleY());
    _bitmap->setPosition(_bitmap->x() + _bitmap->width(), _bitmap->y() + _bitmap->height());
  }
  _bitmap->setSmoothing(true);
  // Added after the alternative so that the front lies over it.
  _container->addChild(_bitmap);
}

void CardThumbnail::viewAltBitmap(bool pAltBitmapVisible) {
  if (!_altBitmap) return;
  _altBitmap->setVisible(pAltBitmapVisible);
  if (_bitmap) _bitmap->setVisible(!pAltBitmapVisible);
}

}  // namespace app
