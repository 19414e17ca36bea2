#include "platform/display/Bitmap.h"

#include "platform/display/Canvas.h"
#include "platform/display/TrueShape.h"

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

void Bitmap::setKeepsShape(bool v) {
  if (_keepsShape == v) return;
  _keepsShape = v;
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
  if (!_data || _data->width() <= 0 || _data->height() <= 0) return;
  const TrueShape shape(canvas.stretchAspect());
  if (!_keepsShape || !shape.stretched()) {
    canvas.drawBitmap(*_data, alpha, _smoothing);
    return;
  }
  const Matrix m = canvas.transform();
  const double cx = _data->width() / 2.0, cy = _data->height() / 2.0;
  canvas.setTransform(Matrix::translation(-cx, -cy)
                          .concat(Matrix::scaling(shape.fx(), shape.fy()))
                          .concat(Matrix::translation(cx, cy))
                          .concat(m));
  canvas.drawBitmap(*_data, alpha, _smoothing);
  canvas.setTransform(m);
}

}  // namespace platform

namespace platform {

uint64_t Bitmap::contentStamp() const {
  // The pixels change without telling their Bitmaps: their version counts too.
  uint64_t h = DisplayObject::contentStamp();
  if (_data) h = (h * 0x9E3779B97F4A7C15ull) ^ (_data->version() + uintptr_t(_data.get()) * 31);
  return h;
}

}  // namespace platform
