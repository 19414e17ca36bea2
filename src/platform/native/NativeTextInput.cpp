#include "platform/native/NativeTextInput.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "platform/display/Canvas.h"
#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/RunLoop.h"
#include "platform/native/Clipboard.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/NativeState.h"
#include "platform/text/FontRegistry.h"

namespace platform {

namespace {

NativeTextInput*& focusedInput() {
  return NativeState::current().focusedInput;
}

constexpr double kPadding = 4;       // between the view port's edge and the text
constexpr double kBlinkHalf = 0.53;  // seconds the caret is shown, then hidden

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
    bool ok = n >= 0;
    for (int k = 1; ok && k <= n; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += cp;
    i += n + 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// One line: breaks become spaces, other control characters go.
std::u32string singleLine(std::u32string s) {
  std::u32string out;
  for (char32_t c : s) {
    if (c == U'\n' || c == U'\r' || c == U'\t')
      out += U' ';
    else if (c >= 0x20 && c != 0x7F)
      out += c;
  }
  return out;
}

bool isWordChar(char32_t c) {
  return std::iswalnum(wint_t(c)) || c == U'_' || c >= 0x80;
}

void setRgb(cairo_t* cr, uint32_t rgb, double a = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                        (rgb & 255) / 255.0, a);
}

}  // namespace

void NativeTextInput::LayoutDeleter::operator()(PangoLayout* l) const {
  if (l) g_object_unref(l);
}

NativeTextInput::NativeTextInput() {
  addEventListener(MouseEvent::MOUSE_DOWN,
                   [this](Event& e) { onPointerDown(static_cast<MouseEvent&>(e).localX); });
}

NativeTextInput::~NativeTextInput() {
  if (focusedInput() == this) focusedInput() = nullptr;
  if (_listenedStage) {
    _listenedStage->removeEventListener(_stageAdded);
    _listenedStage->removeEventListener(_stageDown);
    _listenedStage->removeEventListener(_dragMove);
    _listenedStage->removeEventListener(_dragUp);
  }
}

bool NativeTextInput::isSupported() {
  return DeviceProfile::current().services.textInput;
}

NativeTextInput* NativeTextInput::focused() {
  return focusedInput();
}

// ---- placement ----

void NativeTextInput::attachTo(Stage* s) {
  if (s) {
    s->addChild(shared_from_this());
  } else if (parent()) {
    auto keep = shared_from_this();
    parent()->removeChild(this);
  }
}

void NativeTextInput::setStage(Stage* s) {
  Stage* old = stage();
  InteractiveObject::setStage(s);
  if (old == s) return;
  if (_listenedStage) {
    _listenedStage->removeEventListener(_stageAdded);
    _listenedStage->removeEventListener(_stageDown);
    stopDrag();
    _listenedStage = nullptr;
  }
  if (!s) {
    releaseFocus();
    return;
  }
  _listenedStage = s;
  // Native fields float above the display: whatever is put on the stage goes below them.
  _stageAdded = s->addEventListener(Event::ADDED, [this](Event& e) {
    auto* added = static_cast<DisplayObject*>(e.target());
    if (!added || added->parent() != _listenedStage || added == this) return;
    if (dynamic_cast<NativeTextInput*>(added)) return;
    _listenedStage->setChildIndex(this, _listenedStage->numChildren() - 1);
  });
  // A press anywhere else takes the focus away.
  _stageDown = s->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
    if (hasFocus() && e.target() != this) releaseFocus();
  });
}

void NativeTextInput::setViewPort(const Rectangle& r) {
  setPosition(r.x, r.y);
  _width = std::max(0.0, r.width);
  _height = std::max(0.0, r.height);
  keepCaretVisible();
  changed();
}

// ---- properties ----

std::string NativeTextInput::text() const {
  return encodeUtf8(_text);
}

void NativeTextInput::setText(std::string_view utf8) {
  _text = singleLine(decodeUtf8(utf8));
  if (_maxChars > 0 && int(_text.size()) > _maxChars) _text.resize(size_t(_maxChars));
  _anchor = _active = length();
  _layout.reset();
  keepCaretVisible();
  changed();
}

void NativeTextInput::setFontFamily(std::string f) {
  _fontFamily = std::move(f);
  _layout.reset();
  changed();
}
void NativeTextInput::setFontSize(double s) {
  _fontSize = std::max(1.0, s);
  _layout.reset();
  changed();
}
void NativeTextInput::setFontWeight(std::string w) {
  _fontWeight = std::move(w);
  _layout.reset();
  changed();
}
void NativeTextInput::setFontPosture(std::string p) {
  _fontPosture = std::move(p);
  _layout.reset();
  changed();
}
void NativeTextInput::setColor(uint32_t rgb) {
  _color = rgb & 0xFFFFFF;
  changed();
}
void NativeTextInput::setTextAlign(std::string a) {
  _textAlign = std::move(a);
  changed();
}
void NativeTextInput::setBackgroundColor(std::optional<uint32_t> rgb) {
  _background = rgb;
  changed();
}
void NativeTextInput::setDisplayAsPassword(bool v) {
  _password = v;
  _layout.reset();
  changed();
}
void NativeTextInput::setMaxChars(int n) {
  _maxChars = std::max(0, n);
}

void NativeTextInput::changed() {
  _pictureDirty = true;
  invalidate();
}

// ---- selection and focus ----

void NativeTextInput::selectRange(int a, int b) {
  _anchor = std::clamp(a, 0, length());
  _active = std::clamp(b, 0, length());
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  keepCaretVisible();
  changed();
}

std::string NativeTextInput::selectedText() const {
  int lo = std::min(_anchor, _active), hi = std::max(_anchor, _active);
  return encodeUtf8(std::u32string_view(_text).substr(size_t(lo), size_t(hi - lo)));
}

void NativeTextInput::assignFocus() {
  if (!stage() || hasFocus() || frozen()) return;
  if (NativeTextInput* other = focusedInput()) other->releaseFocus();
  focusedInput() = this;
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  _frameListener = addEventListener(Event::ENTER_FRAME, [this](Event&) { updateBlink(); });
  changed();
  auto keep = shared_from_this();
  FocusEvent in(FocusEvent::FOCUS_IN);
  dispatchEvent(in);
  if (DeviceProfile::current().touchScreen && hasFocus()) {
    Event activating(SOFT_KEYBOARD_ACTIVATING);
    dispatchEvent(activating);
    Event activate(SOFT_KEYBOARD_ACTIVATE);
    dispatchEvent(activate);
  }
}

void NativeTextInput::releaseFocus() {
  if (!hasFocus()) return;
  focusedInput() = nullptr;
  removeEventListener(_frameListener);
  _frameListener = 0;
  stopDrag();
  changed();
  auto keep = weak_from_this().lock();
  FocusEvent out(FocusEvent::FOCUS_OUT);
  dispatchEvent(out);
  if (DeviceProfile::current().touchScreen) {
    Event deactivate(SOFT_KEYBOARD_DEACTIVATE);
    dispatchEvent(deactivate);
  }
}

void NativeTextInput::updateBlink() {
  double t = RunLoop::main().now() - _blinkStart;
  bool on = std::fmod(std::max(0.0, t), 2 * kBlinkHalf) < kBlinkHalf;
  if (on != _caretOn) {
    _caretOn = on;
    changed();
  }
}

void NativeTextInput::freeze() {
  releaseFocus();
  double sx = 1, sy = 1;
  if (const Stage* s = stage()) {
    sx = double(s->stageWidth()) / s->designWidth();
    sy = double(s->stageHeight()) / s->designHeight();
  }
  int pw = std::max(1, int(std::ceil(_width * sx))), ph = std::max(1, int(std::ceil(_height * sy)));
  auto still = BitmapData::create(pw, ph, true, 0u);
  drawViewPortToBitmapData(*still);
  _still = still;
  changed();
}

void NativeTextInput::unfreeze() {
  if (!_still) return;
  _still.reset();
  changed();
}

void NativeTextInput::dispose() {
  releaseFocus();
  attachTo(nullptr);
  _layout.reset();
  _picture.reset();
}

// ---- editing ----

bool NativeTextInput::allowed(char32_t c) const {
  if (_restrict.empty()) return true;
  std::u32string r = decodeUtf8(_restrict);
  bool startsExcluding = !r.empty() && r[0] == U'^';
  bool result = startsExcluding;  // no rule matched: everything in after a leading "^"
  bool including = true;
  for (size_t i = 0; i < r.size(); ++i) {
    char32_t a = r[i];
    if (a == U'^') {
      including = !including;
      continue;
    }
    if (a == U'\\' && i + 1 < r.size()) a = r[++i];
    char32_t b = a;
    if (i + 2 < r.size() && r[i + 1] == U'-') {
      b = r[i + 2];
      if (b == U'\\' && i + 3 < r.size()) b = r[++i + 2];
      i += 2;
    }
    if (c >= a && c <= b) result = including;
  }
  return result;
}

std::u32string NativeTextInput::capitalised(std::u32string s) const {
  if (_autoCapitalize == "all") {
    for (auto& c : s) c = char32_t(std::towupper(wint_t(c)));
    return s;
  }
  bool word = _autoCapitalize == "word", sentence = _autoCapitalize == "sentence";
  if (!word && !sentence) return s;
  int lo = std::min(_anchor, _active);
  for (size_t i = 0; i < s.size(); ++i) {
    // What precedes this character: the typed text before it, or the field's text.
    std::u32string before = _text.substr(0, size_t(lo)) + s.substr(0, i);
    size_t k = before.size();
    while (k > 0 && before[k - 1] == U' ') --k;
    bool start = k == 0;
    if (!start && word) start = k < before.size();
    if (!start && sentence)
      start = k < before.size() &&
              (before[k - 1] == U'.' || before[k - 1] == U'!' || before[k - 1] == U'?');
    if (start) s[i] = char32_t(std::towupper(wint_t(s[i])));
  }
  return s;
}

void NativeTextInput::replaceSelection(std::u32string s, bool fromUser) {
  int lo = std::min(_anchor, _active), hi = std::max(_anchor, _active);
  if (_maxChars > 0) {
    int room = std::max(0, _maxChars - (length() - (hi - lo)));
    if (int(s.size()) > room) s.resize(size_t(room));
  }
  if (s.empty() && lo == hi) return;
  _text.replace(size_t(lo), size_t(hi - lo), s);
  _anchor = _active = lo + int(s.size());
  _layout.reset();
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  keepCaretVisible();
  changed();
  if (fromUser) {
    auto keep = shared_from_this();
    Event change(Event::CHANGE);
    dispatchEvent(change);
  }
}

void NativeTextInput::typeText(std::string_view utf8) {
  if (!_editable) return;
  std::u32string in = singleLine(decodeUtf8(utf8)), ok;
  for (char32_t c : in)
    if (allowed(c)) ok += c;
  if (ok.empty()) return;
  replaceSelection(capitalised(std::move(ok)), true);
}

int NativeTextInput::wordLeft(int i) const {
  while (i > 0 && !isWordChar(_text[size_t(i - 1)])) --i;
  while (i > 0 && isWordChar(_text[size_t(i - 1)])) --i;
  return i;
}

int NativeTextInput::wordRight(int i) const {
  int n = length();
  while (i < n && !isWordChar(_text[size_t(i)])) ++i;
  while (i < n && isWordChar(_text[size_t(i)])) ++i;
  return i;
}

bool NativeTextInput::handleKey(KeyboardEvent& e) {
  const uint32_t k = e.keyCode;
  if (k == KeyboardEvent::ESCAPE || k == KeyboardEvent::BACK || k == KeyboardEvent::TAB)
    return false;
  auto keep = shared_from_this();
  KeyboardEvent own(KeyboardEvent::KEY_DOWN, e.keyCode, e.charCode);
  own.shiftKey = e.shiftKey;
  own.ctrlKey = e.ctrlKey;
  dispatchEvent(own);
  if (own.isDefaultPrevented()) return true;

  int lo = std::min(_anchor, _active), hi = std::max(_anchor, _active);
  auto moveTo = [&](int to, bool collapseTo) {
    if (e.shiftKey)
      selectRange(_anchor, to);
    else
      selectRange(collapseTo ? to : to, to);
  };
  switch (k) {
    case KeyboardEvent::LEFT:
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(lo, true);
      else
        moveTo(e.ctrlKey ? wordLeft(_active) : std::max(0, _active - 1), false);
      return true;
    case KeyboardEvent::RIGHT:
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(hi, true);
      else
        moveTo(e.ctrlKey ? wordRight(_active) : std::min(length(), _active + 1), false);
      return true;
    case KeyboardEvent::HOME:
    case KeyboardEvent::UP:
      moveTo(0, false);
      return true;
    case KeyboardEvent::END:
    case KeyboardEvent::DOWN:
      moveTo(length(), false);
      return true;
    case KeyboardEvent::BACKSPACE:
      if (!_editable) return true;
      if (lo == hi && lo > 0) {
        _anchor = e.ctrlKey ? wordLeft(lo) : lo - 1;
        _active = lo;
      }
      replaceSelection({}, true);
      return true;
    case KeyboardEvent::DELETE:
      if (!_editable) return true;
      if (lo == hi && hi < length()) {
        _anchor = lo;
        _active = e.ctrlKey ? wordRight(hi) : hi + 1;
      }
      replaceSelection({}, true);
      return true;
    default:
      break;
  }
  if (e.ctrlKey) {
    switch (k) {
      case 'A':
        selectRange(0, length());
        break;
      case 'C':
        // A password never leaves the field.
        if (!_password && lo != hi) Clipboard::setText(selectedText());
        break;
      case 'X':
        if (!_password && lo != hi && _editable) {
          Clipboard::setText(selectedText());
          replaceSelection({}, true);
        }
        break;
      case 'V':
        typeText(Clipboard::text());
        break;
      default:
        break;
    }
  }
  // Every other key is the field's: typed characters arrive as text.
  return true;
}

bool NativeTextInput::routeKey(KeyboardEvent& e) {
  NativeTextInput* f = focusedInput();
  if (!f || !f->stage() || !f->isVisibleInTree()) return false;
  return f->handleKey(e);
}

bool NativeTextInput::routeText(const std::string& utf8) {
  NativeTextInput* f = focusedInput();
  if (!f || !f->stage() || !f->isVisibleInTree()) return false;
  f->typeText(utf8);
  return true;
}

// ---- pointer ----

void NativeTextInput::onPointerDown(double localX) {
  if (frozen()) return;
  assignFocus();
  int i = indexAt(localX);
  selectRange(i, i);
  if (!_listenedStage || _dragMove) return;
  _dragMove = _listenedStage->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    Point p = globalToLocal({m.stageX, m.stageY});
    selectRange(_anchor, indexAt(p.x));
  });
  _dragUp = _listenedStage->addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { stopDrag(); });
}

void NativeTextInput::stopDrag() {
  if (!_listenedStage) return;
  _listenedStage->removeEventListener(_dragMove);
  _listenedStage->removeEventListener(_dragUp);
  _dragMove = _dragUp = 0;
}

// ---- layout and drawing ----

std::u32string NativeTextInput::displayText() const {
  return _password ? std::u32string(_text.size(), U'\u2022') : _text;
}

PangoLayout* NativeTextInput::layout() const {
  if (_layout) return _layout.get();
  auto& fonts = FontRegistry::instance();
  PangoLayout* l = pango_layout_new(fonts.context());
  PangoFontDescription* d = pango_font_description_new();
  std::string family = fonts.resolveFamily(_fontFamily);
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, std::max(1.0, _fontSize) * PANGO_SCALE);
  pango_font_description_set_weight(
      d, _fontWeight == "bold" ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      d, _fontPosture == "italic" ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  std::string t = encodeUtf8(displayText());
  pango_layout_set_text(l, t.data(), int(t.size()));
  _layout.reset(l);
  return l;
}

namespace {
// Byte offset of character `index` in the UTF-8 text of `s`.
int byteOffset(std::u32string_view s, int index) {
  return int(encodeUtf8(s.substr(0, size_t(std::clamp(index, 0, int(s.size()))))).size());
}
}  // namespace

double NativeTextInput::glyphAspect() const {
  const Stage* s = stage();
  if (!s || s->stageWidth() <= 0 || s->stageHeight() <= 0) return 1;
  double sx = double(s->stageWidth()) / s->designWidth();
  double sy = double(s->stageHeight()) / s->designHeight();
  return sy / sx;
}

double NativeTextInput::caretX(int index) const {
  PangoRectangle pos;
  pango_layout_index_to_pos(layout(), byteOffset(displayText(), index), &pos);
  return glyphAspect() * pos.x / PANGO_SCALE;
}

// Where the text's left edge sits in the view port (alignment and scrolling).
double NativeTextInput::textOffset() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  double w = glyphAspect() * logical.width / PANGO_SCALE, inner = _width - 2 * kPadding;
  if (w <= inner) {
    bool right = _textAlign == "right" || _textAlign == "end";
    double free = inner - w;
    return kPadding + (_textAlign == "center" ? free / 2 : right ? free : 0);
  }
  return kPadding - _scrollX;
}

void NativeTextInput::keepCaretVisible() {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  double w = glyphAspect() * logical.width / PANGO_SCALE;
  double inner = std::max(1.0, _width - 2 * kPadding);
  if (w <= inner) {
    _scrollX = 0;
    return;
  }
  double cx = caretX(_active);
  if (cx - _scrollX > inner) _scrollX = cx - inner;
  if (cx - _scrollX < 0) _scrollX = cx;
  _scrollX = std::clamp(_scrollX, 0.0, w - inner);
}

int NativeTextInput::indexAt(double localX) const {
  double x = (localX - textOffset()) / glyphAspect();
  int byteIndex = 0, trailing = 0;
  pango_layout_xy_to_index(layout(), int(std::lround(x * PANGO_SCALE)), 0, &byteIndex, &trailing);
  std::string t = encodeUtf8(displayText());
  int chars = int(decodeUtf8(std::string_view(t).substr(0, size_t(byteIndex))).size());
  return std::clamp(chars + trailing, 0, length());
}

void NativeTextInput::paint(cairo_t* cr, double scaleX, double scaleY, bool live) const {
  cairo_scale(cr, scaleX, scaleY);
  cairo_rectangle(cr, 0, 0, _width, _height);
  cairo_clip(cr);
  if (_background) {
    setRgb(cr, *_background);
    cairo_paint(cr);
  }
  PangoLayout* l = layout();
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  double lineH = double(logical.height) / PANGO_SCALE;
  double top = std::round((_height - lineH) / 2 * scaleY) / scaleY;
  double left = textOffset();
  bool focused = live && hasFocus();
  int lo = std::min(_anchor, _active), hi = std::max(_anchor, _active);
  if (focused && lo != hi) {
    double x0 = caretX(lo), x1 = caretX(hi);
    setRgb(cr, 0x3D7BFD, 0.32);
    cairo_rectangle(cr, left + x0, top, x1 - x0, lineH);
    cairo_fill(cr);
  }
  setRgb(cr, _color);
  cairo_save(cr);
  cairo_translate(cr, left, top);
  cairo_scale(cr, glyphAspect(), 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
  if (focused && lo == hi && _caretOn) {
    double cx = std::round((left + caretX(_active)) * scaleX) / scaleX;
    double w = std::max(1.0 / scaleX, 1.5);
    setRgb(cr, 0x3D7BFD);
    cairo_rectangle(cr, cx - w / 2, top + lineH * 0.08, w, lineH * 0.84);
    cairo_fill(cr);
  }
}

void NativeTextInput::drawViewPortToBitmapData(BitmapData& target) const {
  if (target.width() <= 0 || target.height() <= 0 || _width <= 0 || _height <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(),
      target.height(), target.stride());
  cairo_t* cr = cairo_create(s);
  paint(cr, target.width() / _width, target.height() / _height, false);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  target.touch();
}

void NativeTextInput::renderContent(Canvas& canvas, double alpha) const {
  if (_width <= 0 || _height <= 0) return;
  const Matrix m = canvas.transform();
  if (_still) {
    canvas.setTransform(
        Matrix::scaling(_width / _still->width(), _height / _still->height()).concat(m));
    canvas.drawBitmap(*_still, alpha, true);
    canvas.setTransform(m);
    return;
  }
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
  sx = std::min(sx, 4096 / _width);
  sy = std::min(sy, 4096 / _height);
  if (!_picture || _pictureDirty || sx != _pictureScaleX || sy != _pictureScaleY ||
      glyphAspect() != _pictureAspect) {
    int pw = std::max(1, int(std::ceil(_width * sx - 1e-6)));
    int ph = std::max(1, int(std::ceil(_height * sy - 1e-6)));
    if (!_picture || _picture->width() != pw || _picture->height() != ph)
      _picture = BitmapData::create(pw, ph, true, 0u);
    else
      _picture->fillRect(_picture->rect(), 0);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(_picture->data()),
                                            CAIRO_FORMAT_ARGB32, pw, ph, _picture->stride());
    cairo_t* cr = cairo_create(s);
    paint(cr, sx, sy, true);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    _picture->touch();
    _pictureScaleX = sx;
    _pictureScaleY = sy;
    _pictureAspect = glyphAspect();
    _pictureDirty = false;
  }
  // One picture pixel per device pixel, on whole pixels, when nothing turns or clamps it.
  bool exact = m.b == 0 && m.c == 0 && m.a == sx && m.d == sy;
  Matrix place = exact ? Matrix::translation(std::round(m.tx), std::round(m.ty))
                       : Matrix::scaling(1 / sx, 1 / sy).concat(m);
  canvas.setTransform(place);
  canvas.drawBitmap(*_picture, alpha, true);
  canvas.setTransform(m);
}

}  // namespace platform
