#include "platform/display/Bitmap.h"

#include "platform/display/Canvas.h"

namespace platform {

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (_data == data) return;
  _data = std::move(data);
  invalidate();
}

void Bitmap::setSmoothing(bool v) {
  if (_smoothing == v) return;
  _smoothing = v;
  invalidate();
}

Rectangle Bitmap::contentBounds() const {
  return _data ? _data->rect() : Rectangle{};
}

void Bitmap::renderContent(Canvas& canvas, double alpha) const {
  if (_data && _data->width() > 0 && _data->height() > 0)
    canvas.drawBitmap(*_data, alpha, _smoothing);
}

}  // namespace platform
