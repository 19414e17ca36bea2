#include "platform/display/CairoCanvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
  return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Area-averaged reduction of a picture to tw x th; used for one-time high-quality downscales,
// where bilinear sampling would alias and cairo's own good filter is far slower. Separable:
// each output column (then row) is a weighted sum of the source pixels its area covers.
struct Taps {
  std::vector<int> first, count;
  std::vector<uint32_t> weight;  // 16.16, summing to 65536 per output
  int stride = 0;
};

Taps areaTaps(int src, int dst) {
  Taps t;
  const double f = double(src) / dst;
  t.stride = int(std::ceil(f)) + 1;
  t.first.resize(dst);
  t.count.resize(dst);
  t.weight.assign(size_t(dst) * t.stride, 0);
  for (int i = 0; i < dst; ++i) {
    double a = i * f, b = std::min<double>(src, (i + 1) * f);
    int s0 = int(a), s1 = std::min(src, int(std::ceil(b)));
    t.first[i] = s0;
    t.count[i] = std::min(t.stride, s1 - s0);
    uint32_t sum = 0;
    for (int k = 0; k < t.count[i]; ++k) {
      double cover = std::min<double>(s0 + k + 1, b) - std::max<double>(s0 + k, a);
      uint32_t w = uint32_t(cover / (b - a) * 65536 + 0.5);
      t.weight[size_t(i) * t.stride + k] = w;
      sum += w;
    }
    // Rounding leftovers go to the largest tap so every output keeps full weight.
    if (t.count[i] > 0) t.weight[size_t(i) * t.stride] += 65536 - sum;
  }
  return t;
}

BitmapData boxDownscale(const BitmapData& src, int tw, int th) {
  const int sw = src.width(), sh = src.height();
  Taps hx = areaTaps(sw, tw), vy = areaTaps(sh, th);
  // Horizontal pass into 16-bit-fraction channels, then the vertical pass.
  std::vector<uint32_t> mid(size_t(tw) * sh * 4);
  const uint32_t* in = src.data();
  for (int y = 0; y < sh; ++y) {
    const uint32_t* row = in + size_t(y) * sw;
    uint32_t* out = mid.data() + size_t(y) * tw * 4;
    for (int x = 0; x < tw; ++x) {
      uint64_t a = 0, r = 0, g = 0, b = 0;
      const uint32_t* w = hx.weight.data() + size_t(x) * hx.stride;
      const uint32_t* p = row + hx.first[x];
      for (int k = 0; k < hx.count[x]; ++k) {
        uint32_t v = p[k];
        a += uint64_t(v >> 24) * w[k];
        r += uint64_t((v >> 16) & 255) * w[k];
        g += uint64_t((v >> 8) & 255) * w[k];
        b += uint64_t(v & 255) * w[k];
      }
      out[4 * x] = uint32_t(a >> 8), out[4 * x + 1] = uint32_t(r >> 8);
      out[4 * x + 2] = uint32_t(g >> 8), out[4 * x + 3] = uint32_t(b >> 8);
    }
  }
  BitmapData result(tw, th, src.transparent(), 0u);
  uint32_t* dst = result.data();
  for (int y = 0; y < th; ++y) {
    const uint32_t* w = vy.weight.data() + size_t(y) * vy.stride;
    for (int x = 0; x < tw; ++x) {
      uint64_t c[4] = {0, 0, 0, 0};
      for (int k = 0; k < vy.count[y]; ++k) {
        const uint32_t* m = mid.data() + (size_t(vy.first[y] + k) * tw + x) * 4;
        for (int ch = 0; ch < 4; ++ch) c[ch] += uint64_t(m[ch]) * w[k];
      }
      auto v = [&](int ch) {
        return uint32_t(std::min<uint64_t>(255, (c[ch] + (1u << 23)) >> 24));
      };
      dst[size_t(y) * tw + x] = (v(0) << 24) | (v(1) << 16) | (v(2) << 8) | v(3);
    }
  }
  return result;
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

CairoCanvas::CairoCanvas(uint32_t* pixels, int width, int height, StageQuality quality, bool opaque)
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

void CairoCanvas::flush() {
  cairo_surface_flush(surface_);
}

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
