#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <sys/types.h>

#include "app/Cards/CardThumbnail.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ScaledPicture.h"
#include "platform/io/PictureCacheFile.h"

namespace app {

// A 213 x 320 thumbnail of every card picture, so carousels and reading slots never scale the
// full pictures. A thumbnail is made from its face when first drawn, or read from the file of
// an earlier run; the ones that file lacks are made and stored by a process of their own once
// the menu runs, on cores the program leaves idle, so nothing waits for them. A process rather
// than a thread: a process ends only once all its threads have, and a thread at idle priority
// on busy cores may not run for seconds, even to end. Hands out the stored thumbnails, or copies
// that share their pixels and cost one display object each.
class ThumbnailsFactory : public larkmoss::tools::Singleton<ThumbnailsFactory> {
 public:
  static constexpr const char* CARD_BACK_PICTURE = "CardBack";
  // In the data folder: the thumbnails of the last run, checked against their faces.
  static constexpr const char* THUMBNAILS_FILE = "Thumbnails.bin";

  ThumbnailsFactory();
  ~ThumbnailsFactory();

  // The 44 cards, then the card back under "Card-0".
  void generateThumbnails();
  // Starts storing the thumbnails the file lacks, if any; quitting stops it.
  void storeInBackground();
  // Stores them and waits until they are in the file.
  void waitUntilStored();
  // Gives up a store under way, removing its unfinished file, and any not started yet.
  void stopStoring();
  // For a process about to end: ends a store under way without waiting for it to be gone. Its
  // unfinished file has no name and goes with it.
  void abandonStoring();
  // The process storing the thumbnails, while there is one.
  pid_t storeProcess() const { return _storeProcess; }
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

  // A face a thumbnail is made from.
  struct Face {
    std::shared_ptr<const platform::PictureSource> source;
    int width = 0, height = 0;
  };
  // What generateThumbnails found missing from the file, until it is stored.
  struct PendingStore {
    std::string path;
    std::map<std::string, platform::PictureCacheFile::Entry> file;
    std::map<std::string, std::shared_ptr<platform::ScaledPicture>> made;
    std::map<std::string, Face> faces;
  };
  [[noreturn]] static void _storeAndExit(const PendingStore& pPending, pid_t pParent);

  std::map<std::string, CardThumbnailPtr> _thumbnails;
  std::atomic<bool> _stopStore{false};
  std::unique_ptr<PendingStore> _pending;
  // Waits for the store's process, then takes the stored thumbnails.
  std::thread _store;
  std::atomic<pid_t> _storeProcess{0};
  // Where a store writes its file when the file system cannot keep it nameless.
  std::string _storeTemporary;
  // Upside-down pixels, made the first time a card is asked for upside down and shared by
  // every upside-down copy of it.
  std::map<int32_t, std::shared_ptr<platform::BitmapData>> _reversed;
};

}  // namespace app
