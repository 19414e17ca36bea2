/*
 * Shows a shared BitmapData as a display object. The setters invalidate only on a real change.
 * renderContent() tries sliced edges first, then a drawing in the picture's own proportions on a
 * stretched screen, and otherwise fills the box.
 */
#include "platform/display/Bitmap.h"

#include <algorithm>
#include <cmath>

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

// data() also carries out a pending drawing, which belongs on the interface thread, so the band
// threads find the pixels ready.
bool Bitmap::prepareConcurrentDraw() const {
  if (_data) _data->data();
  return true;
}

Rectangle Bitmap::contentBounds() const {
  return _data ? _data->rect() : Rectangle{};
}

namespace {

// A frame stretched on an axis-aligned screen: its edges at one scale on both axes, the middle
// row and column stretched. False when it is not stretched or turned (drawn whole then).
bool drawSliced(const BitmapData& data, Canvas& canvas, double alpha, bool smoothing) {
  const EdgeInsets& e = data.slices();
  const Matrix m = canvas.transform();
  // Only an upright, unmirrored picture can be cut into axis-aligned parts; the negated
  // comparisons refuse NaN as well.
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) return false;
  const double w = data.width(), h = data.height(), x = m.a, y = m.d;
  if (std::abs(x - y) <= 1e-9 * std::max(x, y)) return false;
  const double across = e.left + e.right, down = e.top + e.bottom;
  if (across > w || down > h) return false;
  // The edges take the larger scale, lowered until opposite edges fit. For a 100 x 50 picture with
  // edges of 10, x = 3 and y = 1, the width allows 300 / 20 = 15 and the height 50 / 20 = 2.5, so
  // k drops from 3 to 2.5.
  double k = std::max(x, y);
  if (across > 0) k = std::min(k, x * w / across);
  if (down > 0) k = std::min(k, y * h / down);
  // Inner seams on whole pixels, so that neighbouring parts meet without a faint line.
  const double x0 = m.tx, x3 = m.tx + w * x, y0 = m.ty, y3 = m.ty + h * y;
  const double dx[4] = {x0, std::round(x0 + e.left * k), std::round(x3 - e.right * k), x3};
  const double dy[4] = {y0, std::round(y0 + e.top * k), std::round(y3 - e.bottom * k), y3};
  const double sx[4] = {0, double(e.left), w - e.right, w};
  const double sy[4] = {0, double(e.top), h - e.bottom, h};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
      const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
      // An inset of zero gives a part without size; skipping it also keeps the divisions below
      // from dividing by zero.
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      // dx and dy already include the canvas transform, so the clip is set under the identity.
      canvas.setTransform(Matrix());
      canvas.pushClip({dx[col], dy[row], dw, dh});
      const double ax = dw / sw, ay = dh / sh;
      // Maps source column sx[col] to dx[col] and row sy[row] to dy[row]. The whole picture is
      // drawn each time and the clip keeps just this part.
      canvas.setTransform(Matrix{ax, 0, 0, ay, dx[col] - sx[col] * ax, dy[row] - sy[row] * ay});
      canvas.drawBitmap(data, alpha, smoothing);
      canvas.popClip();
    }
  }
  canvas.setTransform(m);
  return true;
}

}  // namespace

void Bitmap::renderContent(Canvas& canvas, double alpha) const {
  if (!_data || _data->width() <= 0 || _data->height() <= 0) return;
  if (_data->slices().any() && drawSliced(*_data, canvas, alpha, _smoothing)) return;
  const TrueShape shape(canvas.transform(), canvas.outputAspect());
  if (!_keepsShape || !shape.stretched()) {
    canvas.drawBitmap(*_data, alpha, _smoothing);
    return;
  }
  const Matrix m = canvas.transform();
  const double cx = _data->width() / 2.0, cy = _data->height() / 2.0;
  // Scales about the picture's centre before the canvas transform applies, so the picture stays
  // centred in its box.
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
  // The address helps to tell apart two pictures that have the same version.
  if (_data) h = (h * 0x9E3779B97F4A7C15ull) ^ (_data->version() + uintptr_t(_data.get()) * 31);
  return h;
}

}  // namespace platform
