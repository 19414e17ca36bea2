#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// Shows a BitmapData; any number of Bitmaps may share one.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false)
      : _data(std::move(data)), _smoothing(smoothing) {}
  static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> data, bool smoothing = false) {
    return std::make_shared<Bitmap>(std::move(data), smoothing);
  }

  const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  bool smoothing() const { return _smoothing; }
  void setSmoothing(bool v);
  // Drawn in its own proportions however the screen stretches the design space (an icon),
  // as large as fits its box and centred in it; otherwise it fills its box.
  bool keepsShape() const { return _keepsShape; }
  void setKeepsShape(bool v);

  Rectangle contentBounds() const override;
  void renderContent(Canvas& canvas, double alpha) const override;
  // Decodes a picture kept compressed, here rather than on a band's thread.
  bool prepareConcurrentDraw() const override;
  uint64_t contentStamp() const override;

 private:
  std::shared_ptr<BitmapData> _data;
  bool _smoothing;
  bool _keepsShape = false;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
