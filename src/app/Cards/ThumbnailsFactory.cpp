#include "app/Cards/ThumbnailsFactory.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/Cards/CardsFactory.h"
#include "app/Settings.h"
#include "larkmoss/tools/AssetLoader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/ScaledPicture.h"
#include "platform/io/AppPaths.h"
#include "platform/io/PictureCacheFile.h"

namespace app {

using platform::Bitmap;
using platform::BitmapData;

ThumbnailsFactory::ThumbnailsFactory() = default;

ThumbnailsFactory::~ThumbnailsFactory() {
  // Quitting never waits for the file: what is not stored yet is made again by the next run.
  stopStoring();
}

void ThumbnailsFactory::stopStoring() {
  abandonStoring();
  if (_store.joinable()) _store.join();
  _pending.reset();
}

void ThumbnailsFactory::abandonStoring() {
  _stopStore = true;
  if (!_store.joinable()) return;
  // Ended as soon as it runs, with nothing more written; a store still being started sees the
  // flag, or dies with the thread that starts it.
  if (pid_t child = _storeProcess.load(); child > 0) ::kill(child, SIGKILL);
  // Only there when the file could not be made nameless; once renamed, the file is whole.
  ::unlink(_storeTemporary.c_str());
}

void ThumbnailsFactory::waitUntilStored() {
  storeInBackground();
  if (_store.joinable()) _store.join();
}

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
  stopStoring();
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  auto& cards = CardsFactory::instance();
  double lastWidth = Settings::CARD_WIDTH;
  constexpr int W = Settings::THUMBNAIL_WIDTH, H = Settings::THUMBNAIL_HEIGHT;
  const std::string cachePath = platform::AppPaths::shared().cacheFile(THUMBNAILS_FILE);
  auto cached = cachePath.empty() ? std::map<std::string, platform::PictureCacheFile::Entry>()
                                  : platform::PictureCacheFile::load(cachePath);
  // What the file should hold; whether it must be written again.
  std::map<std::string, platform::PictureCacheFile::Entry> file;
  std::map<std::string, std::shared_ptr<platform::ScaledPicture>> made;
  std::map<std::string, Face> faces;
  bool changed = false;
  // A thumbnail made when first drawn, or read from the file when the face is the same.
  auto lazily = [&](const std::string& name, const std::shared_ptr<BitmapData>& picture) {
    const auto& source = picture->source();
    auto scaled = std::make_shared<platform::ScaledPicture>(source, picture->width(),
                                                            picture->height(), W, H);
    platform::PictureCacheFile::Entry entry;
    entry.sourceSize = source->compressed().size();
    entry.sourceHash = platform::PictureCacheFile::hash(source->compressed());
    // Read whole for the check; the face is read again only to be decoded.
    source->releaseCompressedPages();
    entry.width = W;
    entry.height = H;
    entry.pixels = scaled;
    auto it = cached.find(name);
    if (it != cached.end() && it->second.sourceSize == entry.sourceSize &&
        it->second.sourceHash == entry.sourceHash && it->second.width == W &&
        it->second.height == H && !it->second.transparent)
      scaled->keepStoredCopy(it->second.pixels);
    else
      changed = true;
    file[name] = std::move(entry);
    made[name] = scaled;
    faces[name] = Face{source, picture->width(), picture->height()};
    return std::make_shared<BitmapData>(W, H, false, scaled);
  };
  auto compressed = [](const std::shared_ptr<BitmapData>& picture) {
    return picture->source() && !picture->source()->compressed().empty();
  };
  for (int i = 0; i < Settings::NUMBER_OF_CARDS; ++i) {
    auto thumbnail = CardThumbnail::create();
    thumbnail->cardData = cards.loadCardData(i + 1);
    const std::string& name = thumbnail->cardData.cardName;
    auto picture = assets.getBitmap(name);
    std::shared_ptr<BitmapData> image;
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
      // A missing picture gives a black card rather than a hole in the deck.
      image = _drawDown(nullptr, 0, 0);
    } else {
      // Scaled by the picture's own size, so a picture of any size gives the whole card.
      lastWidth = picture->width();
      image = compressed(picture) ? lazily(name, picture) : picture->downscaled(W, H);
    }
    thumbnail->setBitmap(Bitmap::create(image));
    _thumbnails[name] = thumbnail;
  }

  // The back at a third of the faces' width; when that fills the thumbnail exactly, it is
  // one more scaled picture like the faces.
  auto back = CardThumbnail::create();
  back->cardData = cards.loadCardData(0);
  auto picture = assets.getBitmap(CARD_BACK_PICTURE);
  double k = 0;
  if (picture && picture->width() > 0) k = (lastWidth / 3) / picture->width();
  const bool fills =
      picture && std::abs(picture->width() * k - W) < 1 && std::abs(picture->height() * k - H) < 1;
  back->setBitmap(Bitmap::create(fills && compressed(picture) ? lazily(CARD_BACK_PICTURE, picture)
                                                              : _drawDown(picture, k, k)));
  _thumbnails["Card-0"] = back;
  _reversed.clear();

  // Kept from here only while needed: the stored copies hold the old file open.
  cached.clear();
  if (changed && !cachePath.empty())
    _pending =
        std::make_unique<PendingStore>(
            PendingStore{cachePath, std::move(file), std::move(made), std::move(faces)});
}

void ThumbnailsFactory::storeInBackground() {
  if (!_pending || _store.joinable()) return;
  _stopStore = false;
  _storeTemporary = platform::PictureCacheFile::temporaryPath(_pending->path);
  _store = std::thread([this, pending = std::move(_pending), parent = ::getpid()] {
    // Forked here, off the interface thread; the child does nothing but the store.
    const pid_t child = ::fork();
    if (child == 0) _storeAndExit(*pending, parent);
    if (child < 0) return;
    _storeProcess = child;
    if (_stopStore) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _storeProcess = 0;
    if (_stopStore) return;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // Said once a run: the start-ups go on making the thumbnails, only slower.
      static std::atomic<bool> told{false};
      if (!told.exchange(true))
        std::fprintf(stderr,
                     "soltarin: the card thumbnails cannot be stored in %s; they are made again "
                     "at each start\n",
                     pending->path.c_str());
      return;
    }
    // From now on the thumbnails are read back rather than made again.
    auto stored = platform::PictureCacheFile::load(pending->path);
    for (const auto& [name, scaled] : pending->made)
      if (auto it = stored.find(name); it != stored.end())
        scaled->keepStoredCopy(it->second.pixels);
  });
}

void ThumbnailsFactory::_storeAndExit(const PendingStore& pPending, pid_t pParent) {
  // Ends with the thread that started it, however the program ends; and holds none of the
  // program's files open, so no lock of the program outlives it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != pParent) ::_exit(1);
  ::close_range(3, ~0u, 0);
  // Only on cores nothing else wants: the program is never slowed by it.
  sched_param none{};
  ::sched_setscheduler(0, SCHED_IDLE, &none);
  // Pictures of its own, made from the faces: nothing another thread of the program may have
  // held at the fork is used here.
  std::map<std::string, platform::PictureCacheFile::Entry> file = pPending.file;
  for (auto& [name, entry] : file)
    if (auto face = pPending.faces.find(name); face != pPending.faces.end())
      entry.pixels = std::make_shared<platform::ScaledPicture>(
          face->second.source, face->second.width, face->second.height, entry.width,
          entry.height);
  // Decoded on this thread alone: a child forked from a process with threads starts none, as
  // a lock another thread held at the fork would stay held here for good.
  ::_exit(platform::PictureCacheFile::save(pPending.path, file, nullptr, 0) ? 0 : 1);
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
