#include "platform/display/Shape.h"

#include "platform/display/Canvas.h"
#include "platform/display/Sprite.h"

namespace platform {

void Shape::renderContent(Canvas& canvas, double alpha) const {
  if (!graphics_.empty()) canvas.drawGraphics(graphics_, alpha);
}

void Sprite::renderContent(Canvas& canvas, double alpha) const {
  if (!graphics_.empty()) canvas.drawGraphics(graphics_, alpha);
}

}  // namespace platform
