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
    const BitmapData* bitmap = nullptr;
    bool smoothing = false;
    Rectangle rect;
  };

  explicit RecordingCanvas(Rectangle device = {0, 0, 640, 960}) : device_(device) {}
  void setTransform(const Matrix& m) override { transform_ = m; }
  const Matrix& transform() const override { return transform_; }
  void drawBitmap(const BitmapData& data, double alpha, bool smoothing) override {
    ops.push_back({Op::Bitmap, transform_, alpha, &data, smoothing, data.rect()});
  }
  void drawGraphics(const platform::Graphics& g, double alpha) override {
    ops.push_back({Op::Graphics, transform_, alpha, nullptr, false, g.bounds()});
  }
  void pushClip(const Rectangle& r) override {
    ops.push_back({Op::PushClip, transform_, 1, nullptr, false, r});
  }
  void popClip() override { ops.push_back({Op::PopClip, transform_}); }
  void beginLayer(double alpha) override { ops.push_back({Op::BeginLayer, transform_, alpha}); }
  void endLayer() override { ops.push_back({Op::EndLayer, transform_}); }
  Rectangle deviceBounds() const override { return device_; }

  std::vector<Op> ops;

 private:
  Rectangle device_;
  Matrix transform_;
};

}  // namespace platform
