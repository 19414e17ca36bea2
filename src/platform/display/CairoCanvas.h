#pragma once

#include <vector>

#include <cairo.h>

#include "platform/display/Canvas.h"

namespace platform {

// Canvas over a cairo image surface: the window's frame buffer or a BitmapData's pixels.
class CairoCanvas : public Canvas {
 public:
  // Draws into `pixels` (premultiplied ARGB32, rows of `stride` pixels, width when 0); not
  // owned. `opaque`: the pixels' alpha is ignored and stays full.
  CairoCanvas(uint32_t* pixels, int width, int height, StageQuality quality = StageQuality::Low,
              bool opaque = false, int stride = 0);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void setTransform(const Matrix& m) override;
  const Matrix& transform() const override { return _transform; }
  void drawBitmap(const BitmapData& data, double alpha, bool smoothing) override;
  void drawGraphics(const Graphics& g, double alpha) override;
  void pushClip(const Rectangle& r) override;
  void popClip() override;
  void beginLayer(double alpha) override;
  void endLayer() override;
  Rectangle deviceBounds() const override { return _device; }
  StageQuality quality() const override { return _quality; }
  double outputAspect() const override { return _outputAspect; }
  void setOutputAspect(double r) { _outputAspect = r > 0 ? r : 1; }

  // Draws only rows y .. y + rows - 1 from now on, and culls what lies outside them.
  void limitToRows(int y, int rows);
  // Clears the whole surface to an opaque colour.
  void clear(uint32_t rgb);
  // Smooth every picture, whatever its own setting (BitmapData::draw with smoothing).
  void setForceSmoothing(bool v) { _forceSmoothing = v; }
  // Finishes pending drawing into the pixels.
  void flush();
  cairo_t* context() { return _cr; }

 private:
  void applyTransform();
  cairo_surface_t* _surface;
  cairo_t* _cr;
  int _width, _height;
  Rectangle _device;
  StageQuality _quality;
  Matrix _transform;
  std::vector<double> _layerAlpha;
  bool _forceSmoothing = false;
  double _outputAspect = 1;
};

}  // namespace platform
