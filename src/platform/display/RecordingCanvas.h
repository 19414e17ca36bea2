/*
 * Turns drawing calls into a list of Ops in call order, each stamped with the transform in force
 * at that moment. Setting the transform adds no Op; it only affects the ones that follow. Nothing
 * here empties ops, so it grows until its user clears it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/display/Canvas.h"

namespace platform {

// Records what would be drawn, for tests that check rendering without pixels.
class RecordingCanvas : public Canvas {
 public:
  struct Op {
    enum Kind { Bitmap, Graphics, PushClip, PopClip, BeginLayer, EndLayer } kind;
    Matrix transform;
    double alpha = 1;
    // Borrowed, not owned: the bitmap must outlive any use of this pointer.
    const BitmapData* bitmap = nullptr;
    bool smoothing = false;
    // In the space before transform is applied, not in device pixels.
    Rectangle rect;
  };

  explicit RecordingCanvas(Rectangle device = {0, 0, 640, 960}) : _device(device) {}
  void setTransform(const Matrix& m) override { _transform = m; }
  const Matrix& transform() const override { return _transform; }
  void drawBitmap(const BitmapData& data, double alpha, bool smoothing) override {
    ops.push_back({Op::Bitmap, _transform, alpha, &data, smoothing, data.rect()});
  }
  void drawGraphics(const platform::Graphics& g, double alpha) override {
    ops.push_back({Op::Graphics, _transform, alpha, nullptr, false, g.bounds()});
  }
  void pushClip(const Rectangle& r) override {
    ops.push_back({Op::PushClip, _transform, 1, nullptr, false, r});
  }
  // Fields left out keep their defaults, so alpha reads 1 here.
  void popClip() override { ops.push_back({Op::PopClip, _transform}); }
  void beginLayer(double alpha) override { ops.push_back({Op::BeginLayer, _transform, alpha}); }
  void endLayer() override { ops.push_back({Op::EndLayer, _transform}); }
  Rectangle deviceBounds() const override { return _device; }

  std::vector<Op> ops;

 private:
  Rectangle _device;
  Matrix _transform;
};

}  // namespace platform
