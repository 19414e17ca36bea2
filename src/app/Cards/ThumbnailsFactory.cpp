#include "app/Cards/ThumbnailsFactory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/Cards/CardsFactory.h"
#include "app/Settings.h"
#include "larkmoss/tools/AssetLoader.h"
#include "platform/display/Bitmap.h"
#include "platform/io/AppPaths.h"
#include "platform/io/PictureCacheFile.h"

namespace app {

using platform::Bitmap;
using platform::BitmapData;

ThumbnailsFactory::ThumbnailsFactory() = default;

std::shared_ptr<BitmapData> ThumbnailsFactory::_drawDown(
    const std::shared_ptr<BitmapData>& pPicture, double pScaleX, double pScaleY) {
  auto image =
      BitmapData::create(Settings::THUMBNAIL_WIDTH, Settings::THUMBNAIL_HEIGHT, false, 0xFF000000);
  if (pPicture) {
    Bitmap source(pPicture, true);
    image->draw(source, platform::Matrix::scaling(pScaleX, pScaleY), platform::StageQuality::Medium,
                true);
  }
  return image;
}

void ThumbnailsFactory::generateThumbnails() {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  auto& cards = CardsFactory::instance();
  double lastWidth = Settings::CARD_WIDTH;
  const int count = Settings::NUMBER_OF_CARDS;
  std::vector<CardData> data(count);
  std::vector<std::shared_ptr<BitmapData>> pictures(count), images(count);
  std::vector<double> sx(count, 0), sy(count, 0);
  for (int i = 0; i < count; ++i) {
    data[i] = cards.loadCardData(i + 1);
    pictures[i] = assets.getBitmap(data[i].cardName);
    // Scaled by the picture's own size, so a picture of any size gives the whole card; a
    // missing one gives a black card rather than a hole in the deck.
    if (pictures[i] && pictures[i]->width() > 0 && pictures[i]->height() > 0) {
      sx[i] = double(Settings::THUMBNAIL_WIDTH) / pictures[i]->width();
      sy[i] = double(Settings::THUMBNAIL_HEIGHT) / pictures[i]->height();
      lastWidth = pictures[i]->width();
    }
  }
  // Thumbnails of an earlier run are used when their face is the same file; the rest are
  // drawn on a few threads, then handed out here.
  const std::string cachePath =
      platform::AppPaths::shared().storageFolder().empty()
          ? std::string()
          : platform::AppPaths::shared().resolveInStorage(THUMBNAILS_FILE);
  auto cached = cachePath.empty() ? std::map<std::string, platform::PictureCacheFile::Entry>()
                                  : platform::PictureCacheFile::load(cachePath);
  std::vector<platform::PictureCacheFile::Entry> made(count);
  std::atomic<int> next{0};
  std::atomic<bool> changed{false};
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      if (!pictures[i] || sx[i] <= 0) {
        images[i] = _drawDown(nullptr, 0, 0);
        continue;
      }
      auto& entry = made[i];
      if (const auto& source = pictures[i]->source()) {
        entry.sourceSize = source->compressed().size();
        entry.sourceHash = platform::PictureCacheFile::hash(source->compressed());
      }
      auto it = cached.find(data[i].cardName);
      if (it != cached.end() && entry.sourceHash != 0 &&
          it->second.sourceSize == entry.sourceSize && it->second.sourceHash == entry.sourceHash &&
          it->second.picture->width() == Settings::THUMBNAIL_WIDTH &&
          it->second.picture->height() == Settings::THUMBNAIL_HEIGHT) {
        images[i] = it->second.picture;
      } else {
        images[i] = pictures[i]->downscaled(Settings::THUMBNAIL_WIDTH, Settings::THUMBNAIL_HEIGHT);
        changed = true;
      }
      entry.picture = images[i];
    }
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  if (changed && !cachePath.empty()) {
    std::map<std::string, platform::PictureCacheFile::Entry> file;
    for (int i = 0; i < count; ++i)
      if (made[i].picture && made[i].sourceHash) file[data[i].cardName] = made[i];
    if (!file.empty()) platform::PictureCacheFile::save(cachePath, file);
  }
  for (int i = 0; i < count; ++i) {
    auto thumbnail = CardThumbnail::create();
    thumbnail->cardData = data[i];
    thumbnail->setBitmap(Bitmap::create(images[i]));
    _thumbnails[thumbnail->cardData.cardName] = thumbnail;
  }

  auto back = CardThumbnail::create();
  back->cardData = cards.loadCardData(0);
  auto picture = assets.getBitmap(CARD_BACK_PICTURE);
  double k = 0;
  if (picture && picture->width() > 0) k = (lastWidth / 3) / picture->width();
  back->setBitmap(Bitmap::create(_drawDown(picture, k, k)));
  _thumbnails["Card-0"] = back;
  _reversed.clear();
}

CardThumbnailPtr ThumbnailsFactory::_stored(int32_t pCardNumber) const {
  auto it = _thumbnails.find("Card-" + std::to_string(pCardNumber));
  return it == _thumbnails.end() ? nullptr : it->second;
}

CardThumbnailPtr ThumbnailsFactory::getThumbnail(int32_t pCardNumber) const {
  return _stored(pCardNumber);
}

CardThumbnailPtr ThumbnailsFactory::getClonedThumbnail(int32_t pCardNumber) {
  auto copy = CardThumbnail::create();
  const int32_t card = std::abs(pCardNumber);
  CardThumbnailPtr stored = _stored(card);
  if (!stored || !stored->bitmap()) return copy;
  std::shared_ptr<BitmapData> pixels = stored->bitmap()->bitmapData();
  if (pCardNumber < 0) {
    // Turned pixels rather than a turned picture: users of a thumbnail reset its picture's
    // scale (a carousel's selection does), which would undo a turn held in the scale.
    auto& turned = _reversed[card];
    if (!turned || turned->disposed()) turned = pixels->rotated180();
    pixels = turned;
  }
  copy->setBitmap(Bitmap::create(pixels));
  return copy;
}

CardThumbnailPtr ThumbnailsFactory::getClonedThumbnailWithAlternative(
    int32_t pCardNumber, std::shared_ptr<BitmapData> pAltBitmap) {
  auto copy = CardThumbnail::create();
  CardThumbnailPtr stored = _stored(std::abs(pCardNumber));
  platform::BitmapPtr front =
      stored && stored->bitmap() ? Bitmap::create(stored->bitmap()->bitmapData()) : nullptr;
  platform::BitmapPtr alt;
  if (pAltBitmap) {
    alt = Bitmap::create(std::move(pAltBitmap));
    alt->setVisible(false);
  }
  copy->setBitmap(front, alt);
  return copy;
}

}  // namespace app
