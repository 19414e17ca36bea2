/*
 * Draws the graphics of both Shape and Sprite, making no canvas call when they are empty.
 */
#include "platform/display/Shape.h"

#include "platform/display/Canvas.h"
#include "platform/display/Sprite.h"

namespace platform {

void Shape::renderContent(Canvas& canvas, double alpha) const {
  if (!_graphics.empty()) canvas.drawGraphics(_graphics, alpha);
}

void Sprite::renderContent(Canvas& canvas, double alpha) const {
  if (!_graphics.empty()) canvas.drawGraphics(_graphics, alpha);
}

}  // namespace platform
