#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/Cards/CardThumbnail.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/BitmapData.h"

namespace app {

// Draws every card picture down to a 213 x 320 thumbnail once, at start-up, so carousels and
// reading slots never scale the full pictures. Hands out the stored thumbnails, or copies that
// share their pixels and cost one display object each.
class ThumbnailsFactory : public larkmoss::tools::Singleton<ThumbnailsFactory> {
 public:
  static constexpr const char* CARD_BACK_PICTURE = "CardBack";
  // In the data folder: the thumbnails of the last run, checked against their faces.
  static constexpr const char* THUMBNAILS_FILE = "Thumbnails.bin";

  ThumbnailsFactory();

  // The 44 cards, then the card back under "Card-0".
  void generateThumbnails();
  // The stored thumbnail itself; null for a card that has none.
  CardThumbnailPtr getThumbnail(int32_t pCardNumber) const;
  // A copy of the card's thumbnail (absolute number), upside down for a negative number.
  CardThumbnailPtr getClonedThumbnail(int32_t pCardNumber);
  // A copy never turned, over an alternative picture on `pAltBitmap` (hidden at first).
  CardThumbnailPtr getClonedThumbnailWithAlternative(
      int32_t pCardNumber, std::shared_ptr<platform::BitmapData> pAltBitmap);

 private:
  CardThumbnailPtr _stored(int32_t pCardNumber) const;
  static std::shared_ptr<platform::BitmapData> _drawDown(
      const std::shared_ptr<platform::BitmapData>& pPicture, double pScaleX, double pScaleY);

  std::map<std::string, CardThumbnailPtr> _thumbnails;
  // Upside-down pixels, made the first time a card is asked for upside down and shared by
  // every upside-down copy of it.
  std::map<int32_t, std::shared_ptr<platform::BitmapData>> _reversed;
};

}  // namespace app
