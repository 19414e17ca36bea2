/*
 * Draws pictures and vector shapes through cairo straight into pixels that the caller owns.
 * _transform holds the current matrix; cairo's restore brings back an older one, so popClip() and
 * endLayer() apply _transform again. Pictures shown much smaller are first reduced by an area
 * filter, and shapes are corrected for a stretched screen through TrueShape. Clips and layers
 * share cairo's stack of states, so they must be closed in the reverse order of opening.
 */
#include "platform/display/CairoCanvas.h"

#include "platform/display/AreaFilter.h"
#include "platform/display/TrueShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

cairo_matrix_t toCairo(const Matrix& m) {
  return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

BitmapData boxDownscale(const BitmapData& src, int tw, int th) {
  BitmapData result(tw, th, src.transparent(), 0u);
  AreaFilter::downscale(src.data(), src.width(), src.height(), result.data(), tw, th);
  return result;
}

// The surface points into the picture's pixels without a copy, so the picture must outlive it and
// keep its pixels in place. The const_cast is needed for cairo's signature; the surface serves
// only as a source here.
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

CairoCanvas::CairoCanvas(uint32_t* pixels, int width, int height, StageQuality quality, bool opaque,
                         int stride)
    : _width(width),
      _height(height),
      _device{0, 0, double(width), double(height)},
      _quality(quality) {
  // The stride is counted in pixels, and zero or less means rows without padding. The memory must
  // stay valid as long as the canvas.
  _surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                 opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                 width, height, (stride > 0 ? stride : width) * 4);
  _cr = cairo_create(_surface);
}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(_cr);
  // Makes cairo let go of the caller's memory now, even if something still holds a reference to
  // the surface.
  cairo_surface_finish(_surface);
  cairo_surface_destroy(_surface);
}

void CairoCanvas::flush() {
  cairo_surface_flush(_surface);
}

void CairoCanvas::setTransform(const Matrix& m) {
  _transform = m;
  applyTransform();
}

void CairoCanvas::applyTransform() {
  cairo_matrix_t cm = toCairo(_transform);
  // A degenerate transform (scale 0 in a flip) draws nothing; cairo would flag an error.
  if (_transform.a * _transform.d - _transform.b * _transform.c == 0) {
    // Only cairo's matrix is replaced; _transform keeps the real one, so drawBitmap() can still
    // see that there is nothing to draw.
    cairo_matrix_init_scale(&cm, 1e-9, 1e-9);
  }
  cairo_set_matrix(_cr, &cm);
}

void CairoCanvas::clear(uint32_t rgb) {
  cairo_save(_cr);
  cairo_identity_matrix(_cr);
  // Replaces the pixels instead of blending over them. The current clip still holds, so a canvas
  // limited to some rows clears just those.
  cairo_set_operator(_cr, CAIRO_OPERATOR_SOURCE);
  setRgba(_cr, rgb, 1);
  cairo_paint(_cr);
  cairo_restore(_cr);
}

void CairoCanvas::drawBitmap(const BitmapData& data, double alpha, bool smoothing) {
  if (data.width() == 0 || data.height() == 0) return;
  const Matrix& m = _transform;
  if (m.a * m.d - m.b * m.c == 0) return;
  smoothing = smoothing || _forceSmoothing;
  // The length of each transformed axis, which gives the right scale for a turned picture too.
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);

  // Declared out here because the surface made below points into its pixels until the end of the
  // method.
  BitmapData reduced(0, 0);
  const BitmapData* src = &data;
  if (smoothing && _quality != StageQuality::Low && (sx < 0.75 || sy < 0.75)) {
    // An axis that is not reduced keeps its size: 400 x 100 at scales 0.5 and 2 becomes 200 x 100,
    // and cairo does the enlarging.
    int tw = std::max(1, int(std::lround(data.width() * std::min(1.0, sx))));
    int th = std::max(1, int(std::lround(data.height() * std::min(1.0, sy))));
    reduced = boxDownscale(data, tw, th);
    src = &reduced;
  }
  cairo_surface_t* s = wrap(*src);
  cairo_save(_cr);
  // Makes up for the smaller copy: 400 / 200 = 2 across, so it covers the same area as the full
  // picture.
  if (src != &data)
    cairo_scale(_cr, double(data.width()) / src->width(), double(data.height()) / src->height());
  cairo_set_source_surface(_cr, s, 0, 0);
  cairo_pattern_t* p = cairo_get_source(_cr);
  cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  // Repeats the border pixels outwards, so smoothing at the edges does not mix in transparency.
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_rectangle(_cr, 0, 0, src->width(), src->height());
  if (alpha >= 1) {
    cairo_fill(_cr);
  } else {
    // Painting with alpha covers everything inside the clip, so the rectangle has to become the
    // clip first.
    cairo_clip(_cr);
    cairo_paint_with_alpha(_cr, alpha);
  }
  cairo_restore(_cr);
  cairo_surface_destroy(s);
}

void CairoCanvas::drawGraphics(const Graphics& g, double alpha) {
  // On a stretched screen ellipses keep their own proportions (a circle stays round, centred
  // in its box), rounded corners their own radius and lines one width all round; rectangles
  // still fill their boxes.
  const TrueShape shape(_transform, _outputAspect);
  const double fx = shape.fx(), fy = shape.fy();
  for (const auto& it : g.items()) {
    const Rectangle& r = it.rect;
    // An item with neither fill nor line leaves its path behind, which would otherwise join the
    // next one.
    cairo_new_path(_cr);
    switch (it.kind) {
      case Graphics::Kind::Rect:
        cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
        break;
      case Graphics::Kind::Ellipse:
        // A size of zero would make the scale below singular and put the cairo context into an
        // error state.
        if (r.width <= 0 || r.height <= 0) continue;
        cairo_save(_cr);
        cairo_translate(_cr, r.x + r.width / 2, r.y + r.height / 2);
        cairo_scale(_cr, fx * r.width / 2, fy * r.height / 2);
        cairo_arc(_cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring brings back the matrix but keeps the path, so the line drawn later is not
        // stretched by the ellipse's scale.
        cairo_restore(_cr);
        break;
      case Graphics::Kind::RoundRect: {
        double rx = std::min(it.ellipseWidth / 2, r.width / 2);
        double ry = std::min(it.ellipseHeight / 2, r.height / 2);
        // The corner's own shape, as large as the sides allow.
        const double fit = std::min({1.0, r.width / 2 / (rx * fx), r.height / 2 / (ry * fy)});
        // Both radii shrink by the same factor, so a corner that is too large for its sides keeps
        // its form.
        rx *= fx * fit;
        ry *= fy * fit;
        // A radius of zero means square corners; corner() would scale by zero.
        if (!(rx > 0) || !(ry > 0)) {
          cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
          break;
        }
        // A quarter of the unit circle scaled to the radii. cairo joins each arc to the end of the
        // one before, which draws the straight sides.
        auto corner = [&](double cx, double cy, double a0) {
          cairo_save(_cr);
          cairo_translate(_cr, cx, cy);
          cairo_scale(_cr, rx, ry);
          cairo_arc(_cr, 0, 0, 1, a0, a0 + M_PI / 2);
          cairo_restore(_cr);
        };
        corner(r.right() - rx, r.y + ry, -M_PI / 2);
        corner(r.right() - rx, r.bottom() - ry, 0);
        corner(r.x + rx, r.bottom() - ry, M_PI / 2);
        corner(r.x + rx, r.y + ry, M_PI);
        cairo_close_path(_cr);
        break;
      }
    }
    if (it.fill.on) {
      setRgba(_cr, it.fill.color, it.fill.alpha * alpha);
      // The path is kept only when a line is to follow on the same outline.
      it.line.thickness > 0 ? cairo_fill_preserve(_cr) : cairo_fill(_cr);
    }
    if (it.line.thickness > 0) {
      setRgba(_cr, it.line.color, it.line.alpha * alpha);
      cairo_set_line_width(_cr, it.line.thickness);
      if (shape.stretched()) {
        // Stroked in a space the screen shows at one scale on both axes; the path stays.
        cairo_save(_cr);
        // The path is already fixed in device space, so this matrix shapes only the pen.
        cairo_matrix_t cm = toCairo(Matrix::scaling(fx, fy).concat(_transform));
        // cairo would report an error for a singular matrix; the stroke then uses the matrix
        // already set.
        if (cm.xx * cm.yy - cm.xy * cm.yx != 0) cairo_set_matrix(_cr, &cm);
        cairo_stroke(_cr);
        cairo_restore(_cr);
      } else {
        cairo_stroke(_cr);
      }
    }
  }
  cairo_new_path(_cr);
}

// The rows are those of the device, hence the identity matrix. Nothing is saved here, so the limit
// has no matching pop, and further calls can only narrow it.
void CairoCanvas::limitToRows(int y, int rows) {
  _device = _device.intersection({0, double(y), double(_width), double(rows)});
  cairo_identity_matrix(_cr);
  cairo_rectangle(_cr, _device.x, _device.y, _device.width, _device.height);
  cairo_clip(_cr);
  applyTransform();
}

void CairoCanvas::pushClip(const Rectangle& r) {
  cairo_save(_cr);
  cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
  cairo_clip(_cr);
}

void CairoCanvas::popClip() {
  cairo_restore(_cr);
  // The transform may have changed since pushClip(), as it does in the drawing of sliced pictures;
  // cairo would be left with the old matrix.
  applyTransform();
}

void CairoCanvas::beginLayer(double alpha) {
  // The alpha waits until the layer is blended as a whole, so overlapping parts inside it do not
  // show through each other.
  _layerAlpha.push_back(alpha);
  cairo_push_group(_cr);
}

void CairoCanvas::endLayer() {
  // A call without an open layer does nothing, as cairo has no group to pop.
  if (_layerAlpha.empty()) return;
  double a = _layerAlpha.back();
  _layerAlpha.pop_back();
  cairo_pop_group_to_source(_cr);
  cairo_save(_cr);
  cairo_identity_matrix(_cr);
  cairo_paint_with_alpha(_cr, a);
  cairo_restore(_cr);
  applyTransform();
}

}  // namespace platform
