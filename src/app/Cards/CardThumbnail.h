#pragma once

#include <memory>

#include "app/CardData.h"
#include "larkmoss/ui/CarouselItem.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace app {

// A small card picture fitted in 213 x 320 and centred on its origin, with an optional alternative
// picture beneath it (the dimmed back of a card already taken from a carousel).
class CardThumbnail : public larkmoss::ui::CarouselItem {
 public:
  CardThumbnail();
  static std::shared_ptr<CardThumbnail> create() { return std::make_shared<CardThumbnail>(); }

  // Replaces both pictures. `pReversed` turns the front half a circle within the same box.
  void setBitmap(platform::BitmapPtr pBitmap, platform::BitmapPtr pAltBitmap = nullptr,
                 bool pReversed = false);
  void viewAltBitmap(bool pAltBitmapVisible) override;
  platform::BitmapPtr bitmap() const override { return _bitmap; }
  platform::BitmapPtr altBitmap() const override { return _altBitmap; }

  // Stored thumbnails carry their card's data; copies an empty record.
  CardData cardData;

 private:
  platform::SpritePtr _container;
  platform::BitmapPtr _bitmap;
  platform::BitmapPtr _altBitmap;
};

using CardThumbnailPtr = std::shared_ptr<CardThumbnail>;

}  // namespace app
