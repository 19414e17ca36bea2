#include "platform/display/CairoCanvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// Area-averaged reduction of a picture to tw x th; used for one-time high-quality downscales,
// where bilinear sampling would alias and cairo's own good filter is far slower.
BitmapData boxDownscale(const BitmapData& src, int tw, int th) {
  BitmapData out(tw, th, src.transparent(), 0u);
  const int sw = src.width(), sh = src.height();
  const double fx = double(sw) / tw, fy = double(sh) / th;
  const uint32_t* in = src.data();
  uint32_t* dst = out.data();
  for (int y = 0; y < th; ++y) {
    double y0 = y * fy, y1 = std::min<double>(sh, (y + 1) * fy);
    for (int x = 0; x < tw; ++x) {
      double x0 = x * fx, x1 = std::min<double>(sw, (x + 1) * fx);
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
        double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        const uint32_t* row = in + size_t(sy) * sw;
        for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
          double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          uint32_t p = row[sx];
          acc[0] += w * (p >> 24);
          acc[1] += w * ((p >> 16) & 255);
          acc[2] += w * ((p >> 8) & 255);
          acc[3] += w * (p & 255);
          area += w;
        }
      }
      auto c = [&](int i) { return uint32_t(std::lround(acc[i] / area)) & 255; };
      dst[size_t(y) * tw + x] = (c(0) << 24) | (c(1) << 16) | (c(2) << 8) | c(3);
    }
  }
  return out;
}

cairo_surface_t* wrap(const BitmapData& d) {
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(d.data())),
      d.transparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, d.width(), d.height(),
      d.stride());
}

void setRgba(cairo_t* cr, uint32_t rgb, double a) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                        (rgb & 255) / 255.0, a);
}

}  // namespace

CairoCanvas::CairoCanvas(uint32_t* pixels, int width, int height, StageQuality quality,
                         bool opaque)
    : width_(width), height_(height), quality_(quality) {
  surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                 opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                 width, height, width * 4);
  cr_ = cairo_create(surface_);
}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(cr_);
  cairo_surface_finish(surface_);
  cairo_surface_destroy(surface_);
}

void CairoCanvas::flush() { cairo_surface_flush(surface_); }

void CairoCanvas::setTransform(const Matrix& m) {
  transform_ = m;
  applyTransform();
}

void CairoCanvas::applyTransform() {
  cairo_matrix_t cm = toCairo(transform_);
  // A degenerate transform (scale 0 in a flip) draws nothing; cairo would flag an error.
  if (transform_.a * transform_.d - transform_.b * transform_.c == 0) {
    cairo_matrix_init_scale(&cm, 1e-9, 1e-9);
  }
  cairo_set_matrix(cr_, &cm);
}

void CairoCanvas::clear(uint32_t rgb) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setRgba(cr_, rgb, 1);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::drawBitmap(const BitmapData& data, double alpha, bool smoothing) {
  if (data.width() == 0 || data.height() == 0) return;
  const Matrix& m = transform_;
  if (m.a * m.d - m.b * m.c == 0) return;
  smoothing = smoothing || forceSmoothing_;
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);

  BitmapData reduced(0, 0);
  const BitmapData* src = &data;
  if (smoothing && quality_ != StageQuality::Low && (sx < 0.75 || sy < 0.75)) {
    int tw = std::max(1, int(std::lround(data.width() * std::min(1.0, sx))));
    int th = std::max(1, int(std::lround(data.height() * std::min(1.0, sy))));
    reduced = boxDownscale(data, tw, th);
    src = &reduced;
  }
  cairo_surface_t* s = wrap(*src);
  cairo_save(cr_);
  if (src != &data)
    cairo_scale(cr_, double(data.width()) / src->width(), double(data.height()) / src->height());
  cairo_set_source_surface(cr_, s, 0, 0);
  cairo_pattern_t* p = cairo_get_source(cr_);
  cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_rectangle(cr_, 0, 0, src->width(), src->height());
  if (alpha >= 1) {
    cairo_fill(cr_);
  } else {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
  cairo_surface_destroy(s);
}

void CairoCanvas::drawGraphics(const Graphics& g, double alpha) {
  for (const auto& it : g.items()) {
    const Rectangle& r = it.rect;
    cairo_new_path(cr_);
    switch (it.kind) {
      case Graphics::Kind::Rect:
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        break;
      case Graphics::Kind::Ellipse:
        if (r.width <= 0 || r.height <= 0) continue;
        cairo_save(cr_);
        cairo_translate(cr_, r.x + r.width / 2, r.y + r.height / 2);
        cairo_scale(cr_, r.width / 2, r.height / 2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr_);
        break;
      case Graphics::Kind::RoundRect: {
        double rx = std::min(it.ellipseWidth / 2, r.width / 2);
        double ry = std::min(it.ellipseHeight / 2, r.height / 2);
        if (rx <= 0 || ry <= 0) {
          cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
          break;
        }
        auto corner = [&](double cx, double cy, double a0) {
          cairo_save(cr_);
          cairo_translate(cr_, cx, cy);
          cairo_scale(cr_, rx, ry);
          cairo_arc(cr_, 0, 0, 1, a0, a0 + M_PI / 2);
          cairo_restore(cr_);
        };
        corner(r.right() - rx, r.y + ry, -M_PI / 2);
        corner(r.right() - rx, r.bottom() - ry, 0);
        corner(r.x + rx, r.bottom() - ry, M_PI / 2);
        corner(r.x + rx, r.y + ry, M_PI);
        cairo_close_path(cr_);
        break;
      }
    }
    if (it.fill.on) {
      setRgba(cr_, it.fill.color, it.fill.alpha * alpha);
      it.line.thickness > 0 ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    }
    if (it.line.thickness > 0) {
      setRgba(cr_, it.line.color, it.line.alpha * alpha);
      cairo_set_line_width(cr_, it.line.thickness);
      cairo_stroke(cr_);
    }
  }
  cairo_new_path(cr_);
}

void CairoCanvas::pushClip(const Rectangle& r) {
  cairo_save(cr_);
  cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
  cairo_clip(cr_);
}

void CairoCanvas::popClip() {
  cairo_restore(cr_);
  applyTransform();
}

void CairoCanvas::beginLayer(double alpha) {
  layerAlpha_.push_back(alpha);
  cairo_push_group(cr_);
}

void CairoCanvas::endLayer() {
  if (layerAlpha_.empty()) return;
  double a = layerAlpha_.back();
  layerAlpha_.pop_back();
  cairo_pop_group_to_source(cr_);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_paint_with_alpha(cr_, a);
  cairo_restore(cr_);
  applyTransform();
}

}  // namespace platform
