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
#include "platform/text/FontRegistry.h"

namespace platform {

namespace {

NativeTextInput*& focusedInput() {
  static NativeTextInput* f = nullptr;
  return f;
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
  if (listenedStage_) {
    listenedStage_->removeEventListener(stageAdded_);
    listenedStage_->removeEventListener(stageDown_);
    listenedStage_->removeEventListener(dragMove_);
    listenedStage_->removeEventListener(dragUp_);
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
  if (listenedStage_) {
    listenedStage_->removeEventListener(stageAdded_);
    listenedStage_->removeEventListener(stageDown_);
    stopDrag();
    listenedStage_ = nullptr;
  }
  if (!s) {
    releaseFocus();
    return;
  }
  listenedStage_ = s;
  // Native fields float above the display: whatever is put on the stage goes below them.
  stageAdded_ = s->addEventListener(Event::ADDED, [this](Event& e) {
    auto* added = static_cast<DisplayObject*>(e.target());
    if (!added || added->parent() != listenedStage_ || added == this) return;
    if (dynamic_cast<NativeTextInput*>(added)) return;
    listenedStage_->setChildIndex(this, listenedStage_->numChildren() - 1);
  });
  // A press anywhere else takes the focus away.
  stageDown_ = s->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
    if (hasFocus() && e.target() != this) releaseFocus();
  });
}

void NativeTextInput::setViewPort(const Rectangle& r) {
  setPosition(r.x, r.y);
  width_ = std::max(0.0, r.width);
  height_ = std::max(0.0, r.height);
  keepCaretVisible();
  changed();
}

// ---- properties ----

std::string NativeTextInput::text() const {
  return encodeUtf8(text_);
}

void NativeTextInput::setText(std::string_view utf8) {
  text_ = singleLine(decodeUtf8(utf8));
  if (maxChars_ > 0 && int(text_.size()) > maxChars_) text_.resize(size_t(maxChars_));
  anchor_ = active_ = length();
  layout_.reset();
  keepCaretVisible();
  changed();
}

void NativeTextInput::setFontFamily(std::string f) {
  fontFamily_ = std::move(f);
  layout_.reset();
  changed();
}
void NativeTextInput::setFontSize(double s) {
  fontSize_ = std::max(1.0, s);
  layout_.reset();
  changed();
}
void NativeTextInput::setFontWeight(std::string w) {
  fontWeight_ = std::move(w);
  layout_.reset();
  changed();
}
void NativeTextInput::setFontPosture(std::string p) {
  fontPosture_ = std::move(p);
  layout_.reset();
  changed();
}
void NativeTextInput::setColor(uint32_t rgb) {
  color_ = rgb & 0xFFFFFF;
  changed();
}
void NativeTextInput::setTextAlign(std::string a) {
  textAlign_ = std::move(a);
  changed();
}
void NativeTextInput::setBackgroundColor(std::optional<uint32_t> rgb) {
  background_ = rgb;
  changed();
}
void NativeTextInput::setDisplayAsPassword(bool v) {
  password_ = v;
  layout_.reset();
  changed();
}
void NativeTextInput::setMaxChars(int n) {
  maxChars_ = std::max(0, n);
}

void NativeTextInput::changed() {
  pictureDirty_ = true;
  invalidate();
}

// ---- selection and focus ----

void NativeTextInput::selectRange(int a, int b) {
  anchor_ = std::clamp(a, 0, length());
  active_ = std::clamp(b, 0, length());
  caretOn_ = true;
  blinkStart_ = RunLoop::main().now();
  keepCaretVisible();
  changed();
}

std::string NativeTextInput::selectedText() const {
  int lo = std::min(anchor_, active_), hi = std::max(anchor_, active_);
  return encodeUtf8(std::u32string_view(text_).substr(size_t(lo), size_t(hi - lo)));
}

void NativeTextInput::assignFocus() {
  if (!stage() || hasFocus() || frozen()) return;
  if (NativeTextInput* other = focusedInput()) other->releaseFocus();
  focusedInput() = this;
  caretOn_ = true;
  blinkStart_ = RunLoop::main().now();
  frameListener_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { updateBlink(); });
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
  removeEventListener(frameListener_);
  frameListener_ = 0;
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
  double t = RunLoop::main().now() - blinkStart_;
  bool on = std::fmod(std::max(0.0, t), 2 * kBlinkHalf) < kBlinkHalf;
  if (on != caretOn_) {
    caretOn_ = on;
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
  int pw = std::max(1, int(std::ceil(width_ * sx))), ph = std::max(1, int(std::ceil(height_ * sy)));
  auto still = BitmapData::create(pw, ph, true, 0u);
  drawViewPortToBitmapData(*still);
  still_ = still;
  changed();
}

void NativeTextInput::unfreeze() {
  if (!still_) return;
  still_.reset();
  changed();
}

void NativeTextInput::dispose() {
  releaseFocus();
  attachTo(nullptr);
  layout_.reset();
  picture_.reset();
}

// ---- editing ----

bool NativeTextInput::allowed(char32_t c) const {
  if (restrict_.empty()) return true;
  std::u32string r = decodeUtf8(restrict_);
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
  if (autoCapitalize_ == "all") {
    for (auto& c : s) c = char32_t(std::towupper(wint_t(c)));
    return s;
  }
  bool word = autoCapitalize_ == "word", sentence = autoCapitalize_ == "sentence";
  if (!word && !sentence) return s;
  int lo = std::min(anchor_, active_);
  for (size_t i = 0; i < s.size(); ++i) {
    // What precedes this character: the typed text before it, or the field's text.
    std::u32string before = text_.substr(0, size_t(lo)) + s.substr(0, i);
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
  int lo = std::min(anchor_, active_), hi = std::max(anchor_, active_);
  if (maxChars_ > 0) {
    int room = std::max(0, maxChars_ - (length() - (hi - lo)));
    if (int(s.size()) > room) s.resize(size_t(room));
  }
  if (s.empty() && lo == hi) return;
  text_.replace(size_t(lo), size_t(hi - lo), s);
  anchor_ = active_ = lo + int(s.size());
  layout_.reset();
  caretOn_ = true;
  blinkStart_ = RunLoop::main().now();
  keepCaretVisible();
  changed();
  if (fromUser) {
    auto keep = shared_from_this();
    Event change(Event::CHANGE);
    dispatchEvent(change);
  }
}

void NativeTextInput::typeText(std::string_view utf8) {
  if (!editable_) return;
  std::u32string in = singleLine(decodeUtf8(utf8)), ok;
  for (char32_t c : in)
    if (allowed(c)) ok += c;
  if (ok.empty()) return;
  replaceSelection(capitalised(std::move(ok)), true);
}

int NativeTextInput::wordLeft(int i) const {
  while (i > 0 && !isWordChar(text_[size_t(i - 1)])) --i;
  while (i > 0 && isWordChar(text_[size_t(i - 1)])) --i;
  return i;
}

int NativeTextInput::wordRight(int i) const {
  int n = length();
  while (i < n && !isWordChar(text_[size_t(i)])) ++i;
  while (i < n && isWordChar(text_[size_t(i)])) ++i;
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

  int lo = std::min(anchor_, active_), hi = std::max(anchor_, active_);
  auto moveTo = [&](int to, bool collapseTo) {
    if (e.shiftKey)
      selectRange(anchor_, to);
    else
      selectRange(collapseTo ? to : to, to);
  };
  switch (k) {
    case KeyboardEvent::LEFT:
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(lo, true);
      else
        moveTo(e.ctrlKey ? wordLeft(active_) : std::max(0, active_ - 1), false);
      return true;
    case KeyboardEvent::RIGHT:
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(hi, true);
      else
        moveTo(e.ctrlKey ? wordRight(active_) : std::min(length(), active_ + 1), false);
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
      if (!editable_) return true;
      if (lo == hi && lo > 0) {
        anchor_ = e.ctrlKey ? wordLeft(lo) : lo - 1;
        active_ = lo;
      }
      replaceSelection({}, true);
      return true;
    case KeyboardEvent::DELETE:
      if (!editable_) return true;
      if (lo == hi && hi < length()) {
        anchor_ = lo;
        active_ = e.ctrlKey ? wordRight(hi) : hi + 1;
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
        if (!password_ && lo != hi) Clipboard::setText(selectedText());
        break;
      case 'X':
        if (!password_ && lo != hi && editable_) {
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
  if (!listenedStage_ || dragMove_) return;
  dragMove_ = listenedStage_->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    Point p = globalToLocal({m.stageX, m.stageY});
    selectRange(anchor_, indexAt(p.x));
  });
  dragUp_ = listenedStage_->addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { stopDrag(); });
}

void NativeTextInput::stopDrag() {
  if (!listenedStage_) return;
  listenedStage_->removeEventListener(dragMove_);
  listenedStage_->removeEventListener(dragUp_);
  dragMove_ = dragUp_ = 0;
}

// ---- layout and drawing ----

std::u32string NativeTextInput::displayText() const {
  return password_ ? std::u32string(text_.size(), U'\u2022') : text_;
}

PangoLayout* NativeTextInput::layout() const {
  if (layout_) return layout_.get();
  auto& fonts = FontRegistry::instance();
  PangoLayout* l = pango_layout_new(fonts.context());
  PangoFontDescription* d = pango_font_description_new();
  std::string family = fonts.resolveFamily(fontFamily_);
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, std::max(1.0, fontSize_) * PANGO_SCALE);
  pango_font_description_set_weight(
      d, fontWeight_ == "bold" ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      d, fontPosture_ == "italic" ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  std::string t = encodeUtf8(displayText());
  pango_layout_set_text(l, t.data(), int(t.size()));
  layout_.reset(l);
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
  double w = glyphAspect() * logical.width / PANGO_SCALE, inner = width_ - 2 * kPadding;
  if (w <= inner) {
    bool right = textAlign_ == "right" || textAlign_ == "end";
    double free = inner - w;
    return kPadding + (textAlign_ == "center" ? free / 2 : right ? free : 0);
  }
  return kPadding - scrollX_;
}

void NativeTextInput::keepCaretVisible() {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  double w = glyphAspect() * logical.width / PANGO_SCALE;
  double inner = std::max(1.0, width_ - 2 * kPadding);
  if (w <= inner) {
    scrollX_ = 0;
    return;
  }
  double cx = caretX(active_);
  if (cx - scrollX_ > inner) scrollX_ = cx - inner;
  if (cx - scrollX_ < 0) scrollX_ = cx;
  scrollX_ = std::clamp(scrollX_, 0.0, w - inner);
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
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_clip(cr);
  if (background_) {
    setRgb(cr, *background_);
    cairo_paint(cr);
  }
  PangoLayout* l = layout();
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  double lineH = double(logical.height) / PANGO_SCALE;
  double top = std::round((height_ - lineH) / 2 * scaleY) / scaleY;
  double left = textOffset();
  bool focused = live && hasFocus();
  int lo = std::min(anchor_, active_), hi = std::max(anchor_, active_);
  if (focused && lo != hi) {
    double x0 = caretX(lo), x1 = caretX(hi);
    setRgb(cr, 0x3D7BFD, 0.32);
    cairo_rectangle(cr, left + x0, top, x1 - x0, lineH);
    cairo_fill(cr);
  }
  setRgb(cr, color_);
  cairo_save(cr);
  cairo_translate(cr, left, top);
  cairo_scale(cr, glyphAspect(), 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
  if (focused && lo == hi && caretOn_) {
    double cx = std::round((left + caretX(active_)) * scaleX) / scaleX;
    double w = std::max(1.0 / scaleX, 1.5);
    setRgb(cr, 0x3D7BFD);
    cairo_rectangle(cr, cx - w / 2, top + lineH * 0.08, w, lineH * 0.84);
    cairo_fill(cr);
  }
}

void NativeTextInput::drawViewPortToBitmapData(BitmapData& target) const {
  if (target.width() <= 0 || target.height() <= 0 || width_ <= 0 || height_ <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(),
      target.height(), target.stride());
  cairo_t* cr = cairo_create(s);
  paint(cr, target.width() / width_, target.height() / height_, false);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  target.touch();
}

void NativeTextInput::renderContent(Canvas& canvas, double alpha) const {
  if (width_ <= 0 || height_ <= 0) return;
  const Matrix m = canvas.transform();
  if (still_) {
    canvas.setTransform(
        Matrix::scaling(width_ / still_->width(), height_ / still_->height()).concat(m));
    canvas.drawBitmap(*still_, alpha, true);
    canvas.setTransform(m);
    return;
  }
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
  sx = std::min(sx, 4096 / width_);
  sy = std::min(sy, 4096 / height_);
  if (!picture_ || pictureDirty_ || sx != pictureScaleX_ || sy != pictureScaleY_ ||
      glyphAspect() != pictureAspect_) {
    int pw = std::max(1, int(std::ceil(width_ * sx - 1e-6)));
    int ph = std::max(1, int(std::ceil(height_ * sy - 1e-6)));
    if (!picture_ || picture_->width() != pw || picture_->height() != ph)
      picture_ = BitmapData::create(pw, ph, true, 0u);
    else
      picture_->fillRect(picture_->rect(), 0);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_->data()),
                                            CAIRO_FORMAT_ARGB32, pw, ph, picture_->stride());
    cairo_t* cr = cairo_create(s);
    paint(cr, sx, sy, true);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    picture_->touch();
    pictureScaleX_ = sx;
    pictureScaleY_ = sy;
    pictureAspect_ = glyphAspect();
    pictureDirty_ = false;
  }
  // One picture pixel per device pixel, on whole pixels, when nothing turns or clamps it.
  bool exact = m.b == 0 && m.c == 0 && m.a == sx && m.d == sy;
  Matrix place = exact ? Matrix::translation(std::round(m.tx), std::round(m.ty))
                       : Matrix::scaling(1 / sx, 1 / sy).concat(m);
  canvas.setTransform(place);
  canvas.drawBitmap(*picture_, alpha, true);
  canvas.setTransform(m);
}

}  // namespace platform
