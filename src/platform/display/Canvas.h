#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Matrix.h"

namespace platform {

// What the renderer draws through. Every drawing call uses the transform last set, which maps
// the object's own space to device pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void setTransform(const Matrix& m) = 0;
  virtual const Matrix& transform() const = 0;
  virtual void drawBitmap(const BitmapData& data, double alpha, bool smoothing) = 0;
  virtual void drawGraphics(const Graphics& g, double alpha) = 0;
  // Clip to a rectangle of the current space until the matching popClip.
  virtual void pushClip(const Rectangle& r) = 0;
  virtual void popClip() = 0;
  // Everything until endLayer is composited at once with this opacity.
  virtual void beginLayer(double alpha) = 0;
  virtual void endLayer() = 0;
  // Device pixels that can be drawn (for culling).
  virtual Rectangle deviceBounds() const = 0;
  // Medium/High: one-time downscales use an area filter instead of bilinear sampling.
  virtual StageQuality quality() const { return StageQuality::Low; }
  // How much taller than wide the screen shows one of its pixels: 1 on the frame, how a
  // picture will be shown for a picture (the stage's y:x stretch for one shown stretched). Text
  // and shapes that have a true shape keep it there (TrueShape).
  virtual double outputAspect() const { return 1; }
};

}  // namespace platform
