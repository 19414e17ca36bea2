#include "platform/display/Bitmap.h"

#include "platform/display/Canvas.h"

namespace platform {

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (data_ == data) return;
  data_ = std::move(data);
  invalidate();
}

void Bitmap::setSmoothing(bool v) {
  if (smoothing_ == v) return;
  smoothing_ = v;
  invalidate();
}

Rectangle Bitmap::contentBounds() const {
  return data_ ? data_->rect() : Rectangle{};
}

void Bitmap::renderContent(Canvas& canvas, double alpha) const {
  if (data_ && data_->width() > 0 && data_->height() > 0)
    canvas.drawBitmap(*data_, alpha, smoothing_);
}

}  // namespace platform
