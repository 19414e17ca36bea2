#pragma once

#include <cairo.h>

#include <vector>

#include "BenchStats.h"
#include "platform/display/RecordingCanvas.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

// The floor a drawn frame is measured against: the pictures that frame draws, each stretched
// once straight through cairo (bilinear) onto a frame of the same size, clipped to the same
// rectangle the stage redrew. A frame that redraws a few rows is compared with a floor that
// draws those rows, not the whole frame.
namespace framefloor {

// The pictures a frame of `stage` draws, as the renderer culls and places them.
inline std::vector<platform::RecordingCanvas::Op> drawnPictures(const platform::Stage& stage,
                                                                int w, int h) {
  platform::RecordingCanvas rec({0, 0, double(w), double(h)});
  platform::Renderer::render(stage, rec, stage.stretch(w, h));
  std::vector<platform::RecordingCanvas::Op> pictures;
  for (auto& op : rec.ops)
    if (op.kind == platform::RecordingCanvas::Op::Bitmap && op.bitmap) pictures.push_back(op);
  return pictures;
}

// Median milliseconds of `rounds` draws of `pictures` clipped to `clip` (device pixels).
inline double floorMs(const std::vector<platform::RecordingCanvas::Op>& pictures, int w, int h,
                      const platform::Rectangle& clip, int rounds) {
  // One buffer for every floor of a run: made and given back each time, it would add the
  // system's work of mapping it to the frames measured beside it.
  static std::vector<uint32_t> frame;
  frame.assign(size_t(w) * h, 0);
  cairo_surface_t* dst = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = benchstats::Clock::now();
    cairo_t* cr = cairo_create(dst);
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    for (auto& op : pictures) {
      const platform::BitmapData& data = *op.bitmap;
      cairo_surface_t* src = cairo_image_surface_create_for_data(
          const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(data.data())),
          data.transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, data.width(),
          data.height(), data.stride());
      cairo_save(cr);
      const platform::Matrix& m = op.transform;
      cairo_matrix_t cm = {m.a, m.b, m.c, m.d, m.tx, m.ty};
      cairo_set_matrix(cr, &cm);
      cairo_set_source_surface(cr, src, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_rectangle(cr, 0, 0, data.width(), data.height());
      if (op.alpha < 1) {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, op.alpha);
      } else {
        cairo_fill(cr);
      }
      cairo_restore(cr);
      cairo_surface_destroy(src);
    }
    cairo_destroy(cr);
    times.push_back(benchstats::msSince(t0));
  }
  cairo_surface_destroy(dst);
  return benchstats::median(times);
}

}  // namespace framefloor
