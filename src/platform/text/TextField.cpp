#include "platform/text/TextField.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Canvas.h"
#include "platform/display/TrueShape.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/HtmlTextParser.h"
#include "platform/text/HtmlTextWriter.h"

namespace platform {

namespace {

// Pango sizes are ints of 1/1024 unit; beyond this a glyph is bigger than any picture.
constexpr double kMaxFontSize = 1000;
// Largest side of the picture a field is drawn into; a larger scale is drawn stretched.
constexpr double kMaxPictureSide = 8192;

// Never 0, even for a size of 0: the result stays between 1 and 1000 * 1024. A size of 12 gives
// 12288.
int pangoSize(double size) {
  return std::max(1, int(std::lround(std::clamp(size, 0.0, kMaxFontSize) * PANGO_SCALE)));
}

double fromPango(int v) {
  return double(v) / PANGO_SCALE;
}

// The caller frees the result. The size is absolute, in the field's own units, so no font
// resolution scales it.
PangoFontDescription* describe(const TextFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  std::string family = FontRegistry::instance().resolveFamily(f.font.value_or(""));
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, pangoSize(f.size.value_or(12)));
  pango_font_description_set_weight(
      d, f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      d, f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// `start` and `end` are byte offsets into the layout's text. The list takes ownership of the
// attribute, so callers must not free it.
void addAttribute(PangoAttrList* list, PangoAttribute* a, unsigned start, unsigned end) {
  a->start_index = start;
  a->end_index = end;
  pango_attr_list_insert(list, a);
}

// Multiplying by 257 spreads 0..255 over the full 16 bits: 255 becomes 65535.
uint16_t channel16(uint32_t rgb, int shift) {
  return uint16_t(((rgb >> shift) & 255) * 257);
}

void setSource(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
}

// The share of a line's spare room that goes to its left.
double alignFactor(TextFormat::Align a) {
  switch (a) {
    case TextFormat::Align::Center:
      return 0.5;
    case TextFormat::Align::Right:
      return 1;
    default:  // justified lines are spread by Pango over the whole room
      return 0;
  }
}

// Byte offset of the code point `n` of `s` (its size when s is shorter).
size_t byteOfChar(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size() && n > 0) {
    // Bytes of the form 10xxxxxx continue a code point, so they are passed together with its first
    // byte: in "éa", n = 1 gives offset 2.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

size_t charCount(const std::string& s) {
  return size_t(g_utf8_strlen(s.data(), static_cast<gssize>(s.size())));
}

}  // namespace

// Gives back the reference that pango_layout_new returned.
void TextField::LayoutDeleter::operator()(PangoLayout* l) const {
  g_object_unref(l);
}

TextField::TextField() {
  // Even an empty text yields one paragraph, whose format gives the empty line its height.
  _paragraphs = HtmlTextParser::plain("", _defaultFormat);
}

TextField::~TextField() = default;

// Breaks between paragraphs and breaks inside a run both read as '\n'; setTextFormat counts its
// indexes in this string.
std::string TextField::text() const {
  std::string s;
  for (size_t i = 0; i < _paragraphs.size(); ++i) {
    if (i) s += '\n';
    s += _paragraphs[i].text();
  }
  return s;
}

void TextField::setText(std::string_view text) {
  // Line breaks stay inside the run, so the whole text becomes a single paragraph.
  _paragraphs = HtmlTextParser::plain(text, _defaultFormat);
  layoutChanged();
}

std::string TextField::htmlText() const {
  return HtmlTextWriter::write(_paragraphs);
}

void TextField::setHtmlText(std::string_view html) {
  _paragraphs = HtmlTextParser::parse(html, _defaultFormat);
  layoutChanged();
}

int TextField::length() const {
  return int(charCount(text()));
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  // Text already in the field keeps its format; the merged default applies from the next setText
  // or setHtmlText.
  _defaultFormat = _defaultFormat.merged(format);
}

// A negative beginIndex means the whole text, and a negative endIndex just the one character at
// beginIndex. The end is exclusive and cut to the text's length.
void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
  size_t total = size_t(length());
  size_t begin = 0, end = total;
  if (beginIndex >= 0) {
    begin = size_t(beginIndex);
    end = endIndex >= 0 ? size_t(endIndex) : begin + 1;
  }
  end = std::min(end, total);
  // An empty range changes nothing, except in an empty text, whose paragraph must still take the
  // format.
  if (begin >= end && !(begin == 0 && total == 0)) return;

  TextFormat character = format;
  // Alignment and leading belong to the paragraph and are applied to it below, so they are kept
  // out of the runs.
  character.align.reset();
  character.leading.reset();
  size_t start = 0;  // first character of the paragraph in text()
  for (auto& p : _paragraphs) {
    size_t len = charCount(p.text());
    // A paragraph's break counts as its last character.
    bool touched = total == 0 || (begin < start + len + 1 && end > start);
    if (touched) {
      if (format.align) p.align = *format.align;
      if (format.leading) p.leading = *format.leading;
      std::vector<TextRun> runs;
      size_t pos = start;
      for (auto& r : p.runs) {
        size_t n = charCount(r.text);
        // Cuts the range to this run, in characters from its start. For a run of 5 characters at
        // pos 3 and the range 5 to 8, a = 2 and b = 5: the first two characters keep their format
        // and the other three change.
        size_t a = std::clamp(begin, pos, pos + n) - pos, b = std::clamp(end, pos, pos + n) - pos;
        size_t ba = byteOfChar(r.text, a), bb = byteOfChar(r.text, b);
        TextRun pieces[3] = {{r.text.substr(0, ba), r.format},
                             {r.text.substr(ba, bb - ba), r.format.merged(character)},
                             {r.text.substr(bb), r.format}};
        for (auto& piece : pieces) {
          if (piece.text.empty()) continue;
          // Neighbours of equal format are joined, so repeated calls do not leave the text in ever
          // smaller runs.
          if (!runs.empty() && runs.back().format == piece.format)
            runs.back().text += piece.text;
          else
            runs.push_back(std::move(piece));
        }
        pos += n;
      }
      p.runs = std::move(runs);
      // The paragraph's own format follows its first run; without runs it takes the change itself,
      // as it then sets the line's height.
      if (p.runs.empty())
        p.format = p.format.merged(character);
      else
        p.format = p.runs.front().format;
      p.format.align = p.align;
      p.format.leading = p.leading;
    }
    start += len + 1;  // the paragraph break
  }
  layoutChanged();
}

// Only a field that sizes itself to its text needs the text laid out to know its box.
double TextField::boxWidth() const {
  return _autoSize == AutoSize::None ? _boxWidth : laidOut()._boxWidth;
}
double TextField::boxHeight() const {
  return _autoSize == AutoSize::None ? _boxHeight : laidOut()._boxHeight;
}

// `w` is the width after scaling, so a width of 200 at scaleX -2 makes a box of 100. At scale 0 it
// is taken as the box width itself.
void TextField::setWidth(double w) {
  double s = std::fabs(scaleX());
  double box = std::max(0.0, s > 0 ? w / s : w);
  if (!std::isfinite(box) || box == _boxWidth) return;
  _boxWidth = box;
  layoutChanged();
}

void TextField::setHeight(double h) {
  double s = std::fabs(scaleY());
  double box = std::max(0.0, s > 0 ? h / s : h);
  if (!std::isfinite(box) || box == _boxHeight) return;
  _boxHeight = box;
  layoutChanged();
}

void TextField::setAutoSize(AutoSize a) {
  if (_autoSize == a) return;
  _autoSize = a;
  layoutChanged();
}

void TextField::setWordWrap(bool v) {
  if (_wordWrap == v) return;
  _wordWrap = v;
  layoutChanged();
}

void TextField::setMaxLines(int n) {
  n = std::max(0, n);
  if (_maxLines == n) return;
  _maxLines = n;
  layoutChanged();
}

bool TextField::cut() const {
  const TextField& t = laidOut();
  if (t._cut) return true;
  for (const LayoutPtr& layout : t._layouts)
    if (pango_layout_is_ellipsized(layout.get())) return true;
  return false;
}

void TextField::setHyphenate(bool v) {
  if (_hyphenate == v) return;
  _hyphenate = v;
  layoutChanged();
}

void TextField::setUserText(bool v) {
  if (_userText == v) return;
  _userText = v;
  layoutChanged();
}

// The border is drawn inside the box and takes no room from the text, so the layout stays valid.
void TextField::setBorder(bool v) {
  if (_border == v) return;
  _border = v;
  pictureChanged();
}

void TextField::setBorderColor(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (_borderColor == rgb) return;
  _borderColor = rgb;
  // While the border is off, its new colour is stored but not visible, so the picture can stay.
  if (_border) pictureChanged();
}

void TextField::setBackground(bool v) {
  if (_background == v) return;
  _background = v;
  pictureChanged();
}

void TextField::setBackgroundColor(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (_backgroundColor == rgb) return;
  _backgroundColor = rgb;
  if (_background) pictureChanged();
}

namespace {
// Characters after which Pango starts a new line even in a text it does not wrap.
bool breaksInside(const TextParagraph& p) {
  for (const TextRun& r : p.runs) {
    if (r.text.find_first_of("\n\r\v\f") != std::string::npos) return true;
    // These take several bytes in UTF-8, so they are searched as strings, not as part of the byte
    // set above.
    for (const char* c : {"\u0085", "\u2028", "\u2029"})
      if (r.text.find(c) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

int TextField::numLines() const {
  // A text that does not wrap has a line per paragraph unless one breaks inside: no need to
  // lay it out to count them.
  if (_layoutDirty && !_wordWrap &&
      std::none_of(_paragraphs.begin(), _paragraphs.end(), breaksInside))
    return int(_paragraphs.size());
  return int(laidOut()._lines.size());
}
double TextField::textWidth() const {
  return laidOut()._textWidth;
}
double TextField::textHeight() const {
  return laidOut()._textHeight;
}

TextLineMetrics TextField::getLineMetrics(int lineIndex) const {
  const auto& lines = laidOut()._lines;
  // An index out of range yields default metrics, not an error.
  if (lineIndex < 0 || size_t(lineIndex) >= lines.size()) return {};
  return lines[size_t(lineIndex)].metrics;
}

Rectangle TextField::contentBounds() const {
  return {0, 0, boxWidth(), boxHeight()};
}

// The flag has to be set before ensureLayout, which returns at once without it. The other modes
// never move x, so their layout can wait until it is needed.
void TextField::layoutChanged() {
  _layoutDirty = true;
  pictureChanged();
  // A box kept centred or right-aligned moves the field: do that now rather than in the
  // middle of a drawing.
  if (_autoSize == AutoSize::Center || _autoSize == AutoSize::Right) ensureLayout();
}

void TextField::pictureChanged() {
  _pictureDirty = true;
  invalidate();
}

const TextField& TextField::laidOut() const {
  // Layout is a cache of the text and the box; filling it changes nothing one can observe.
  const_cast<TextField*>(this)->ensureLayout();
  return *this;
}

namespace {

// Far more than any label, message or topic shows, and little enough to lay out within a frame.
constexpr size_t kMaxLaidOutBytes = 16384;
// A word longer than this gets break opportunities (zero-width spaces) every so many
// characters: Pango's search for where to break a line slows down with the square of a word's
// length, and a word wider than the line is broken inside anyway.
constexpr size_t kLongestUnbrokenWord = 48;

bool breaksWords(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '-' || c == '/';
}

// `run` as it is laid out: at most `budget` bytes of it (cut on a character boundary, the
// budget charged), long words made breakable.
std::string laidOutText(const std::string& run, size_t& budget, bool& cut) {
  std::string out;
  size_t take = std::min(run.size(), budget);
  while (take > 0 && take < run.size() && (static_cast<unsigned char>(run[take]) & 0xC0) == 0x80)
    --take;
  if (take < run.size()) cut = true;
  budget -= take;
  out.reserve(take + take / kLongestUnbrokenWord * 3);
  size_t word = 0;
  for (size_t i = 0; i < take; ++i) {
    const unsigned char c = static_cast<unsigned char>(run[i]);
    if (breaksWords(c)) {
      word = 0;
    } else if ((c & 0xC0) != 0x80 && ++word > kLongestUnbrokenWord) {
      out += "\u200B";
      word = 1;
    }
    out += char(c);
  }
  if (cut) out += "\u2026";
  return out;
}

}  // namespace

void TextField::ensureLayout() {
  if (!_layoutDirty) return;
  _layoutDirty = false;
  _lines.clear();
  _layouts.clear();

  FontRegistry& fonts = FontRegistry::instance();
  const double wrapWidth = std::max(0.0, _boxWidth - 2 * kGutter);
  double y = 0, width = 0;

  size_t budget = kMaxLaidOutBytes;
  bool cut = false;
  for (size_t pi = 0; pi < _paragraphs.size() && !cut; ++pi) {
    const TextParagraph& p = _paragraphs[pi];
    PangoLayout* layout =
        pango_layout_new(_userText ? fonts.userTextContext() : fonts.context());
    _layouts.emplace_back(layout);

    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (size_t ri = 0; ri < p.runs.size() && !cut; ++ri) {
      const TextRun& r = p.runs[ri];
      unsigned start = unsigned(text.size());
      text += laidOutText(r.text, budget, cut);
      // The last run also holds the empty line after a final break.
      unsigned end = ri + 1 == p.runs.size() || cut ? PANGO_ATTR_INDEX_TO_TEXT_END
                                                    : unsigned(text.size());
      PangoFontDescription* d = describe(r.format);
      addAttribute(attrs, pango_attr_font_desc_new(d), start, end);
      pango_font_description_free(d);
      uint32_t c = r.format.color.value_or(0);
      addAttribute(attrs,
                   pango_attr_foreground_new(channel16(c, 16), channel16(c, 8), channel16(c, 0)),
                   start, end);
      if (r.format.underline.value_or(false))
        addAttribute(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
    }
    if (!_hyphenate)
      addAttribute(attrs, pango_attr_insert_hyphens_new(FALSE), 0, PANGO_ATTR_INDEX_TO_TEXT_END);
    PangoFontDescription* d = describe(p.runs.empty() ? p.format : p.runs.front().format);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    if (_wordWrap) {
      pango_layout_set_width(layout, int(std::lround(std::min(wrapWidth, 1e6) * PANGO_SCALE)));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_justify(layout, p.align == TextFormat::Align::Justify);
    }
    if (_maxLines > 0) {
      // A wrapped text keeps its first lines; one that does not wrap is cut at the box.
      if (_wordWrap)
        pango_layout_set_height(layout, -_maxLines);
      else
        pango_layout_set_width(layout, int(std::lround(std::min(wrapWidth, 1e6) * PANGO_SCALE)));
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }

    int count = pango_layout_get_line_count(layout);
    for (int li = 0; li < count; ++li) {
      PangoLayoutLine* line = pango_layout_get_line_readonly(layout, li);
      PangoRectangle logical;
      pango_layout_line_get_extents(line, nullptr, &logical);
      Line l{};
      l.line = line;
      l.paragraph = pi;
      l.logicalX = fromPango(logical.x);
      l.metrics.width = fromPango(logical.width);
      l.metrics.ascent = fromPango(-logical.y);
      l.metrics.descent = fromPango(logical.height + logical.y);
      l.metrics.leading = p.leading;
      l.metrics.height = l.metrics.ascent + l.metrics.descent + p.leading;
      _lines.push_back(l);
      width = std::max(width, l.metrics.width);
    }
  }

  _cut = _maxLines > 0 && _lines.size() > size_t(_maxLines);
  if (_cut) _lines.resize(size_t(_maxLines));

  // Lines stack with the leading of their paragraph between them; a negative leading pulls
  // the next line up, never above the top of the line before.
  for (size_t i = 0; i < _lines.size(); ++i) {
    Line& l = _lines[i];
    l.top = kGutter + y;
    l.baseline = l.top + l.metrics.ascent;
    double bottom = y + l.metrics.ascent + l.metrics.descent;
    y = i + 1 < _lines.size() ? std::max(y, bottom + l.metrics.leading) : bottom;
  }
  _textWidth = width;
  _textHeight = y;

  if (_autoSize != AutoSize::None) {
    double newWidth = _wordWrap ? _boxWidth : _textWidth + 2 * kGutter;
    double shift = 0;
    if (_autoSize == AutoSize::Center) shift = (_boxWidth - newWidth) / 2;
    if (_autoSize == AutoSize::Right) shift = _boxWidth - newWidth;
    _boxWidth = newWidth;
    _boxHeight = _textHeight + 2 * kGutter;
    if (shift != 0) setX(x() + shift * scaleX());
  }

  const double room = std::max(0.0, _boxWidth - 2 * kGutter);
  for (Line& l : _lines) {
    l.x = kGutter + (room - l.metrics.width) * alignFactor(_paragraphs[l.paragraph].align);
    l.metrics.x = l.x;
  }
  pictureChanged();
}

void TextField::paint(double scaleX, double scaleY, double aspect) const {
  int pw = std::max(1, int(std::ceil(_boxWidth * scaleX - 1e-6)));
  int ph = std::max(1, int(std::ceil(_boxHeight * scaleY - 1e-6)));
  if (!_picture || _picture->width() != pw || _picture->height() != ph) {
    _picture = std::make_shared<BitmapData>(pw, ph, true, 0u);
  } else {
    _picture->fillRect(_picture->rect(), 0);
  }
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(_picture->data()),
                                          CAIRO_FORMAT_ARGB32, pw, ph, _picture->stride());
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scaleX, scaleY);
  cairo_rectangle(cr, 0, 0, _boxWidth, _boxHeight);
  cairo_clip(cr);
  if (_background) {
    setSource(cr, _backgroundColor);
    cairo_paint(cr);
  }
  setSource(cr, 0x000000);
  // Glyphs are drawn at one scale on screen whatever the stretch: the smaller of the two, so
  // that every line stays inside the room the layout gave it. Each line keeps its alignment in
  // the box and the middle of its own height.
  const TrueShape shape(Matrix::scaling(scaleX, scaleY), aspect);
  const double gx = scaleX * shape.fx(), gy = scaleY * shape.fy();
  const double room = std::max(0.0, _boxWidth - 2 * kGutter);
  for (const Line& l : _lines) {
    if (l.top > _boxHeight) break;
    const double f = alignFactor(_paragraphs[l.paragraph].align);
    const double x = scaleX * kGutter + (scaleX * room - gx * l.metrics.width) * f;
    const double tall = l.metrics.ascent + l.metrics.descent;
    const double top = scaleY * l.top + (scaleY - gy) * tall / 2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, x, top + gy * l.metrics.ascent);
    cairo_scale(cr, gx, gy);
    cairo_move_to(cr, -l.logicalX, 0);
    pango_cairo_show_layout_line(cr, l.line);
    cairo_restore(cr);
  }
  if (_border) {
    // A line of one unit on screen, the same on every side.
    setSource(cr, _borderColor);
    cairo_identity_matrix(cr);
    const double w = std::min(gx, gy), hw = w / 2;
    cairo_set_line_width(cr, w);
    cairo_rectangle(cr, hw, hw, std::max(0.0, _boxWidth * scaleX - w),
                    std::max(0.0, _boxHeight * scaleY - w));
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  _picture->touch();
  _pictureScaleX = scaleX;
  _pictureScaleY = scaleY;
  _pictureAspect = aspect;
  _pictureDirty = false;
}

void TextField::renderContent(Canvas& canvas, double alpha) const {
  const TextField& t = laidOut();
  if (t._boxWidth <= 0 || t._boxHeight <= 0) return;
  bool hasText = std::any_of(_paragraphs.begin(), _paragraphs.end(),
                             [](const TextParagraph& p) { return !p.empty(); });
  if (!hasText && !_border && !_background) return;

  const Matrix m = canvas.transform();
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
  double rsx = std::min(sx, kMaxPictureSide / _boxWidth);
  double rsy = std::min(sy, kMaxPictureSide / _boxHeight);
  const double aspect = canvas.outputAspect();
  if (!_picture || _pictureDirty || rsx != _pictureScaleX || rsy != _pictureScaleY ||
      aspect != _pictureAspect)
    paint(rsx, rsy, aspect);

  Matrix place;
  if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && rsx == sx && rsy == sy) {
    // One picture pixel per device pixel, on whole pixels: the text stays sharp.
    place = Matrix::translation(std::round(m.tx), std::round(m.ty));
  } else {
    place = Matrix::scaling(1 / rsx, 1 / rsy).concat(m);
  }
  canvas.setTransform(place);
  canvas.drawBitmap(*_picture, alpha, true);
  canvas.setTransform(m);
  // Off the stage a field is only drawn into pictures, which keep the result themselves.
  if (!stage()) _picture.reset();
}

}  // namespace platform
