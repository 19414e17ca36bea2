/*
 * A display object that paints a shared BitmapData. Its setters invalidate only on a real change,
 * and its stamp folds in the picture's version, so edited pixels show up as new content.
 */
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

bool Bitmap::prepareConcurrentDraw() const {
  if (_data) _data->data();
  return true;
}

Rectangle Bitmap::contentBounds() const {
  return _data ? _data->rect() : Rectangle{};
}

void Bitmap::renderContent(Canvas& canvas, double alpha) const {
  if (_data && _data->width() > 0 && _data->height() > 0)
    canvas.drawBitmap(*_data, alpha, _smoothing);
}

}  // namespace platform

namespace platform {

uint64_t Bitmap::contentStamp() const {
  // The pixels change without telling their Bitmaps: their version counts too.
  uint64_t h = DisplayObject::contentStamp();
  // The address tells apart two pictures of equal version, such as two fresh ones at version 1.
  if (_data) h = (h * 0x9E3779B97F4A7C15ull) ^ (_data->version() + uintptr_t(_data.get()) * 31);
  return h;
}

}  // namespace platform
