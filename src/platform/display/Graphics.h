#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Rectangle.h"

namespace platform {

// Vector drawing commands of a Shape or Sprite, kept to be replayed by the renderer.
class Graphics {
 public:
  enum class Kind { Rect, RoundRect, Ellipse };
  struct Fill {
    bool on = false;
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
  };
  struct Line {
    double thickness = 0;  // 0: no line
    uint32_t color = 0;
    double alpha = 1;
  };
  struct Item {
    Kind kind;
    Rectangle rect;
    double ellipseWidth = 0, ellipseHeight = 0;  // corner size of a rounded rectangle
    Fill fill;
    Line line;
  };

  void clear();
  void beginFill(uint32_t color, double alpha = 1);
  void endFill();
  // thickness <= 0 turns the line off.
  void lineStyle(double thickness = 0, uint32_t color = 0, double alpha = 1);
  void drawRect(double x, double y, double w, double h);
  // Corners are quarter ellipses of ellipseWidth x ellipseHeight (ellipseHeight 0: same).
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                     double ellipseHeight = 0);
  void drawEllipse(double x, double y, double w, double h);
  void drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

  const std::vector<Item>& items() const { return _items; }
  bool empty() const { return _items.empty(); }
  // Includes half the line thickness.
  Rectangle bounds() const;
  bool hitTest(double x, double y) const;
  // Called after every change (the owner invalidates its stage).
  void setOnChange(std::function<void()> fn) { _onChange = std::move(fn); }

 private:
  void add(Item item);
  std::vector<Item> _items;
  Fill _fill;
  Line _line;
  std::function<void()> _onChange;
};

}  // namespace platform
