/*
 * Records shapes as items, each with a copy of the fill and line in force when it was added, and
 * answers bounds and hit queries from that list. Style calls affect later shapes only and do not
 * notify; clear() and each added shape run the change callback if one is set.
 */
#include "platform/display/Graphics.h"

#include <cmath>

namespace platform {

void Graphics::clear() {
  _items.clear();
  _fill = {};
  _line = {};
  if (_onChange) _onChange();
}

void Graphics::beginFill(uint32_t color, double alpha) {
  _fill = {true, color & 0xFFFFFF, alpha};
}
void Graphics::endFill() {
  _fill = {};
}
void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  // A negative thickness is stored as 0, since bounds() and hitTest() grow shapes by half of it.
  _line = {thickness > 0 ? thickness : 0, color & 0xFFFFFF, alpha};
}

void Graphics::add(Item item) {
  item.fill = _fill;
  item.line = _line;
  _items.push_back(item);
  if (_onChange) _onChange();
}

void Graphics::drawRect(double x, double y, double w, double h) {
  add({Kind::Rect, {x, y, w, h}, 0, 0, {}, {}});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  add({Kind::RoundRect, {x, y, w, h}, ew, eh > 0 ? eh : ew, {}, {}});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  add({Kind::Ellipse, {x, y, w, h}, 0, 0, {}, {}});
}

Rectangle Graphics::bounds() const {
  Rectangle r;
  for (auto& it : _items) {
    Rectangle b = it.rect;
    // The line is centred on the outline: a 10 x 10 rectangle with thickness 4 takes up 14 x 14,
    // starting 2 units further up and left.
    double half = it.line.thickness / 2;
    b = {b.x - half, b.y - half, b.width + 2 * half, b.height + 2 * half};
    r = r.united(b);
  }
  return r;
}

namespace {
bool inEllipse(double px, double py, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return false;
  double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1;
}
}  // namespace

bool Graphics::hitTest(double x, double y) const {
  for (auto& it : _items) {
    const Rectangle& r = it.rect;
    double half = it.line.thickness / 2;
    if (!Rectangle{r.x - half, r.y - half, r.width + 2 * half, r.height + 2 * half}.contains(x, y))
      continue;
    switch (it.kind) {
      case Kind::Rect:
        return true;
      case Kind::Ellipse:
        if (inEllipse(x, y, r.x + r.width / 2, r.y + r.height / 2, r.width / 2 + half,
                      r.height / 2 + half))
          return true;
        break;
      case Kind::RoundRect: {
        double rx = std::min(it.ellipseWidth / 2, r.width / 2);
        double ry = std::min(it.ellipseHeight / 2, r.height / 2);
        // Inside unless in a corner square and outside that corner's ellipse.
        double cx = x < r.x + rx ? r.x + rx : (x > r.right() - rx ? r.right() - rx : x);
        double cy = y < r.y + ry ? r.y + ry : (y > r.bottom() - ry ? r.bottom() - ry : y);
        // The clamped point equals the original on an axis where it lies between the corner
        // centres. In a 100 x 60 shape at the origin with 20 x 20 corners and no line, (2, 2)
        // clamps to (10, 10); 0.64 + 0.64 exceeds 1, so it misses.
        if (cx == x || cy == y || inEllipse(x, y, cx, cy, rx + half, ry + half)) return true;
        break;
      }
    }
  }
  return false;
}

}  // namespace platform
