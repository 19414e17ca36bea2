#pragma once

#include <memory>

#include "platform/display/BitmapData.h"

namespace platform {

// Decodes a compressed picture on a worker before it is needed (a card about to zoom in), so
// no frame waits for it. The pixels arrive on the UI thread; a picture gone by then, or already
// decoded, ignores them. The worker is handed only the picture's PictureSource: a picture drawn
// from the display tree has none and is drawn on the interface thread when first shown.
class PictureDecodeAhead {
 public:
  static void start(const std::shared_ptr<BitmapData>& picture);
};

}  // namespace platform
