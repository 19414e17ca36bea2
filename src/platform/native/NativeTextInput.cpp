/*
 * Edits and draws a one-line text field. Keys, text and input-method compositions enter through
 * static route functions, which pass them to the one focused field held in NativeState. An edit
 * changes the model, is recorded for undo by commitEdit and ends in edited, which drops the cached
 * layout, scrolls to the caret and dispatches CHANGE. The layout and the picture are caches made
 * on demand, so code that alters what they show must reset the one or mark the other dirty. A
 * composition is shown but not yet in the model, so model indexes and display indexes differ while
 * one is open.
 */
#include "platform/native/NativeTextInput.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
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
#include "platform/native/SdlLibrary.h"
#include "platform/text/FontRegistry.h"

namespace platform {

namespace {

NativeTextInput*& focusedInput() {
  return NativeState::current().focusedInput;
}

// Shared by the fields, because the awaited commit may arrive when another field has the focus.
std::optional<std::string>& lateCommit() {
  return NativeState::current().lateCommit;
}

constexpr double kPadding = 4;       // between the view port's edge and the text
constexpr double kBlinkHalf = 0.53;  // seconds the caret is shown, then hidden

void setRgb(cairo_t* cr, uint32_t rgb, double a = 1) {
  // Splits 0xRRGGBB into channels from 0 to 1: 0x3D7BFD gives 61, 123 and 253, each over 255.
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
  // Focus is a plain pointer, so it must not outlive the field. No event goes out, as the object
  // can no longer be shared.
  if (focusedInput() == this) focusedInput() = nullptr;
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
    // The parent may hold the last reference, and the field must live until removeChild returns.
    auto keep = shared_from_this();
    parent()->removeChild(this);
  }
}

void NativeTextInput::setStage(Stage* s) {
  // Read before the base class replaces it, to tell a real change of stage from a repeated call.
  Stage* old = stage();
  InteractiveObject::setStage(s);
  if (old == s) return;
  // The subscriptions belong to the old stage and must go before new ones are made.
  if (_listenedStage) {
    _stageAdded.reset();
    _stageDown.reset();
    stopDrag();
    _listenedStage = nullptr;
  }
  if (!s) {
    releaseFocus();
    return;
  }
  _listenedStage = s;
  // Native fields float above the display: whatever is put on the stage goes below them.
  _stageAdded = s->subscribe(Event::ADDED, [this](Event& e) {
    auto* added = static_cast<DisplayObject*>(e.target());
    // Only direct children of the stage matter; an object added deeper down does not change what
    // covers the field.
    if (!added || added->parent() != _listenedStage || added == this) return;
    if (dynamic_cast<NativeTextInput*>(added)) return;
    _listenedStage->setChildIndex(this, _listenedStage->numChildren() - 1);
  });
  // A press anywhere else takes the focus away.
  _stageDown = s->subscribe(MouseEvent::MOUSE_DOWN, [this](Event& e) {
    if (hasFocus() && e.target() != this) releaseFocus();
  });
}

void NativeTextInput::setViewPort(const Rectangle& r) {
  setPosition(r.x, r.y);
  // A negative size becomes 0, for which renderContent draws nothing.
  _width = std::max(0.0, r.width);
  _height = std::max(0.0, r.height);
  keepCaretVisible();
  changed();
}

// ---- properties ----

void NativeTextInput::setText(std::string_view utf8) {
  // Unlike an edit by the user, this sends no CHANGE event.
  _model.setText(utf8);
  dropComposition();
  // A text set by the program starts a new history.
  _undo.clear();
  _redo.clear();
  _typingRun = false;
  // Needed even after dropComposition, which resets the layout only when there was a composition.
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
  // Keeps the 24 colour bits. The layout stays, since colour is applied when painting.
  _color = rgb & 0xFFFFFF;
  changed();
}
void NativeTextInput::setTextAlign(std::string a) {
  // Alignment is worked out in textOffset, so the layout stays valid.
  _textAlign = std::move(a);
  changed();
}
void NativeTextInput::setBackgroundColor(std::optional<uint32_t> rgb) {
  _background = rgb;
  changed();
}
void NativeTextInput::setDisplayAsPassword(bool v) {
  _password = v;
  // The layout holds either the characters or the bullets, so it has to be made again.
  _layout.reset();
  changed();
}
// Marks only the picture as stale; a caller that changes the text or its font resets the layout as
// well.
void NativeTextInput::changed() {
  _pictureDirty = true;
  invalidate();
}

// ---- selection and focus ----

void NativeTextInput::selectRange(int a, int b) {
  // Moving the caret ends the run of typing, so the next character starts an undo step of its own.
  _typingRun = false;
  _model.select(a, b);
  // What is selected becomes the desktop's primary selection, as X programs do.
  if (_model.hasSelection() && !_password) Clipboard::setPrimaryText(selectedText());
  _caretOn = true;
  // Restarting the blink keeps the caret visible right after it moves.
  _blinkStart = RunLoop::main().now();
  keepCaretVisible();
  changed();
}

void NativeTextInput::assignFocus() {
  if (!stage() || hasFocus() || frozen()) return;
  // The other field goes first: its release stops text input, which would otherwise undo the start
  // below.
  if (NativeTextInput* other = focusedInput()) other->releaseFocus();
  focusedInput() = this;
  // Typed text and input methods are on while a field has the focus.
  if (const SdlLibrary* sdl = SdlLibrary::ifVideo()) sdl->SDL_StartTextInput();
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  _frameListener = subscribe(Event::ENTER_FRAME, [this](Event&) { updateBlink(); });
  changed();
  // A listener may drop the last reference to the field while events are still being sent.
  auto keep = shared_from_this();
  FocusEvent in(FocusEvent::FOCUS_IN);
  dispatchEvent(in);
  // The focus is tested again because a FOCUS_IN listener may have given it away.
  if (DeviceProfile::current().touchScreen && hasFocus()) {
    Event activating(SOFT_KEYBOARD_ACTIVATING);
    dispatchEvent(activating);
    Event activate(SOFT_KEYBOARD_ACTIVATE);
    dispatchEvent(activate);
  }
}

void NativeTextInput::releaseFocus() {
  loseFocus(true);
}

// With keepComposition false, as dispose calls it, the open composition is thrown away and no
// CHANGE goes out.
void NativeTextInput::loseFocus(bool keepComposition) {
  if (!hasFocus()) return;
  // Cleared first, so a listener that releases the focus again returns at the top.
  focusedInput() = nullptr;
  if (!_composition.empty()) {
    // Kept where the user saw it, as desktop fields do. The input method, reset as text input
    // stops, commits it too, but only once text input is on again, in whichever field then
    // has the focus: that commit is not typed a second time.
    lateCommit() = composition();
    // Taken before the composition is cleared. It may come out empty, and then there is no edit to
    // record.
    std::u32string typed = _model.typed(composition());
    _composition.clear();
    _layout.reset();
    TextEditModel::Snapshot before = _model.snapshot();
    if (keepComposition && !typed.empty() && _model.replaceSelection(std::move(typed)))
      commitEdit(std::move(before), false);
  }
  if (const SdlLibrary* sdl = SdlLibrary::ifVideo()) {
    sdl->SDL_ClearComposition();
    sdl->SDL_StopTextInput();
  }
  _frameListener.reset();
  stopDrag();
  changed();
  // A weak lock gives null where shared_from_this would throw, should no shared owner be left.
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
  // A full blink lasts 1.06 seconds: at 0.6 the caret is hidden, at 1.3 the remainder is 0.24 and
  // it shows again.
  bool on = std::fmod(std::max(0.0, t), 2 * kBlinkHalf) < kBlinkHalf;
  // Runs each frame but asks for a redraw only when the caret flips.
  if (on != _caretOn) {
    _caretOn = on;
    changed();
  }
}

void NativeTextInput::freeze() {
  // Comes first, so that an open composition is committed into the text the still shows.
  releaseFocus();
  double sx = 1, sy = 1;
  if (const Stage* s = stage()) {
    sx = double(s->stageWidth()) / s->designWidth();
    sy = double(s->stageHeight()) / s->designHeight();
  }
  // The still is made in screen pixels, rounded up and at least 1 x 1 so a bitmap can exist: 100
  // units at scale 1.5 give 150 pixels.
  int pw = std::max(1, int(std::ceil(_width * sx))), ph = std::max(1, int(std::ceil(_height * sy)));
  auto still = BitmapData::create(pw, ph, true, 0u);
  drawViewPortToBitmapData(*still);
  _still = still;
  changed();
}

// The live field was not redrawn meanwhile, so it is marked dirty here.
void NativeTextInput::unfreeze() {
  if (!_still) return;
  _still.reset();
  changed();
}

void NativeTextInput::dispose() {
  // Its owner is going: no "change" to it now.
  loseFocus(false);
  attachTo(nullptr);
  _layout.reset();
  _picture.reset();
}

// ---- editing ----

void NativeTextInput::edited() {
  // Must precede keepCaretVisible, which would otherwise measure the old text.
  _layout.reset();
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  keepCaretVisible();
  changed();
  auto keep = shared_from_this();
  Event change(Event::CHANGE);
  dispatchEvent(change);
}

void NativeTextInput::typeText(std::string_view utf8) {
  if (!_editable) return;
  // What an input method types is its composition, committed.
  if (!_composition.empty()) compose({});
  std::u32string typed = _model.typed(utf8);
  // Taken before the model changes; it is recorded only if the replacement took place, so refused
  // text leaves no empty undo step.
  TextEditModel::Snapshot before = _model.snapshot();
  if (!typed.empty() && _model.replaceSelection(std::move(typed))) commitEdit(std::move(before), true);
}

void NativeTextInput::pasteText(std::string_view utf8) {
  // Cleared on both sides, since typeText turns the run on: a paste then joins neither the
  // characters typed before it nor those after.
  _typingRun = false;
  typeText(utf8);
  _typingRun = false;
}

bool NativeTextInput::pasteAt(double localX, std::string_view utf8) {
  if (utf8.empty() || frozen() || _password || !_editable || !stage()) return false;
  // Focus comes before the index is read and the text goes in, so the paste lands in the focused
  // field at the pointer.
  assignFocus();
  int i = indexAt(localX);
  selectRange(i, i);
  pasteText(utf8);
  return true;
}

void NativeTextInput::commitEdit(TextEditModel::Snapshot before, bool typing) {
  // Characters typed one after another undo together: the run's step grows with them.
  if (typing && _typingRun && !_undo.empty()) {
    // Typing a, b, c leaves one step, from "" to "abc": only its far side moves.
    _undo.back().after = _model.snapshot();
  } else {
    _undo.push_back({std::move(before), _model.snapshot()});
    // Beyond MAX_UNDO the oldest step is forgotten.
    if (_undo.size() > MAX_UNDO) _undo.pop_front();
  }
  // Undone steps lead on from a text that no longer exists after a new edit.
  _redo.clear();
  _typingRun = typing;
  edited();
}

// Each step puts back the text and the caret of its own side of the edit, wherever the caret
// went since.
bool NativeTextInput::undo() {
  if (_undo.empty() || !_editable) return false;
  Edit step = std::move(_undo.back());
  _undo.pop_back();
  _model.restore(step.before);
  // The whole step changes lists, so redo finds its after side and a later undo its before side
  // again.
  _redo.push_back(std::move(step));
  _typingRun = false;
  edited();
  return true;
}

bool NativeTextInput::redo() {
  if (_redo.empty() || !_editable) return false;
  Edit step = std::move(_redo.back());
  _redo.pop_back();
  _model.restore(step.after);
  _undo.push_back(std::move(step));
  _typingRun = false;
  edited();
  return true;
}

// Replaces the composition on show without touching the model, so no undo step and no CHANGE come
// of it. Empty text ends it.
void NativeTextInput::compose(std::string_view utf8, int cursor) {
  if (!_editable || frozen()) return;
  std::u32string text = TextEditModel::singleLine(TextEditModel::decodeUtf8(utf8));
  // A negative cursor means the end, and one past the end is cut back: 10 in "abc" becomes 3.
  int at = cursor < 0 ? int(text.size()) : std::min(cursor, int(text.size()));
  // Input methods may repeat themselves; the same state again must not restart the blink.
  if (text == _composition && at == _compositionCursor) return;
  // A composition that begins ends the run of typing, so its commit becomes a separate undo step.
  if (_composition.empty() && !text.empty()) _typingRun = false;
  _composition = std::move(text);
  _compositionCursor = at;
  _layout.reset();
  _caretOn = true;
  _blinkStart = RunLoop::main().now();
  keepCaretVisible();
  changed();
}

void NativeTextInput::dropComposition() {
  if (_composition.empty()) return;
  _composition.clear();
  _layout.reset();
  changed();
  // The input method forgets it too, or its next key would go on with it. Not every video
  // driver clears a composition on request; all of them reset the input method when text
  // input stops.
  if (const SdlLibrary* sdl = SdlLibrary::ifVideo()) {
    sdl->SDL_ClearComposition();
    sdl->SDL_StopTextInput();
    if (hasFocus()) sdl->SDL_StartTextInput();
  }
}

// Returns true when the key is used up here and false when the surroundings, such as a dialog,
// should act on it.
bool NativeTextInput::handleKey(KeyboardEvent& e) {
  const uint32_t k = e.keyCode;
  // The input method edits its composition with the keys; none of them is the field's or
  // the dialog's meanwhile.
  if (!_composition.empty()) return true;
  if (k == KeyboardEvent::ESCAPE || k == KeyboardEvent::BACK || k == KeyboardEvent::TAB)
    return false;
  auto keep = shared_from_this();
  // The field's listeners get an event of their own; preventing it stops the field's action and
  // still uses up the key.
  KeyboardEvent own(KeyboardEvent::KEY_DOWN, e.keyCode, e.charCode);
  own.shiftKey = e.shiftKey;
  own.ctrlKey = e.ctrlKey;
  dispatchEvent(own);
  if (own.isDefaultPrevented()) return true;

  // Read after the dispatch, because a listener may have changed the text or the selection.
  const int lo = _model.selectionStart(), hi = _model.selectionEnd(), active = _model.active();
  // With Shift the anchor stays and the selection stretches; without it both ends meet at the new
  // place.
  auto moveTo = [&](int to) { selectRange(e.shiftKey ? _model.anchor() : to, to); };
  switch (k) {
    case KeyboardEvent::LEFT:
      // A plain arrow collapses a selection to its edge: with 2 to 5 selected, Left puts the caret
      // at 2 and Right at 5.
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(lo);
      else
        moveTo(e.ctrlKey ? _model.wordLeft(active) : std::max(0, active - 1));
      return true;
    case KeyboardEvent::RIGHT:
      if (!e.shiftKey && lo != hi && !e.ctrlKey)
        moveTo(hi);
      else
        moveTo(e.ctrlKey ? _model.wordRight(active) : std::min(length(), active + 1));
      return true;
    case KeyboardEvent::HOME:
    // With a single line, Up and Down act as Home and End.
    case KeyboardEvent::UP:
      moveTo(0);
      return true;
    case KeyboardEvent::END:
    case KeyboardEvent::DOWN:
      moveTo(length());
      return true;
    case KeyboardEvent::BACKSPACE:
      // _editable is tested before the model is touched, and an erase that removes nothing records
      // no step.
      if (auto before = _model.snapshot(); _editable && _model.eraseBackward(e.ctrlKey))
        commitEdit(std::move(before), false);
      return true;
    case KeyboardEvent::DELETE:
      if (auto before = _model.snapshot(); _editable && _model.eraseForward(e.ctrlKey))
        commitEdit(std::move(before), false);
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
          if (auto before = _model.snapshot(); _model.replaceSelection({}))
            commitEdit(std::move(before), false);
        }
        break;
      case 'V':
        // Needs no test here: typeText refuses the text if the field is not editable.
        pasteText(Clipboard::text());
        break;
      case 'Z':
        e.shiftKey ? redo() : undo();
        break;
      case 'Y':
        redo();
        break;
      default:
        break;
    }
  }
  // Every other key is the field's (typed characters arrive as text) but Enter, which answers
  // the dialog the field is in.
  return k != KeyboardEvent::ENTER;
}

bool NativeTextInput::routeKey(KeyboardEvent& e) {
  // A key that reaches the program went past the input method: the user has moved on.
  lateCommit().reset();
  NativeTextInput* f = focusedInput();
  // A field that is hidden or off the stage may still hold the focus but must take no keys.
  if (!f || !f->stage() || !f->isVisibleInTree()) return false;
  return f->handleKey(e);
}

bool NativeTextInput::routeComposition(const std::string& utf8, int cursor) {
  // A new composition: no commit of the old one is coming. Empty ones say nothing: input
  // methods send them as text input starts, before the late commit.
  if (!utf8.empty()) lateCommit().reset();
  NativeTextInput* f = focusedInput();
  if (!f || !f->stage() || !f->isVisibleInTree()) return false;
  f->compose(utf8, cursor);
  return true;
}

bool NativeTextInput::routeText(const std::string& utf8) {
  // This text is not the awaited commit, so the wait ends and routeCommit types it.
  lateCommit().reset();
  return routeCommit(utf8);
}

// Swallows the awaited commit before typing anything. With "hello" awaited, "hel" leaves "lo" to
// come, and "lo" then ends the wait. Text that does not fit is swallowed too and ends the wait as
// well.
bool NativeTextInput::routeCommit(const std::string& utf8) {
  if (std::optional<std::string>& late = lateCommit()) {
    // The input method may commit other text than it showed (a first candidate), and long
    // text arrives in pieces: the pieces of the text shown are awaited until it is whole.
    if (utf8.size() < late->size() && late->compare(0, utf8.size(), utf8) == 0)
      late->erase(0, utf8.size());
    else
      late.reset();
    return true;
  }
  NativeTextInput* f = focusedInput();
  if (!f || !f->stage() || !f->isVisibleInTree()) return false;
  f->typeText(utf8);
  return true;
}

// ---- pointer ----

void NativeTextInput::onPointerDown(double localX) {
  if (frozen()) return;
  // Dropped before indexAt runs, so that the index found is one in the model.
  dropComposition();
  assignFocus();
  int i = indexAt(localX);
  selectRange(i, i);
  // A second press during a drag keeps the subscriptions already running.
  if (!_listenedStage || _dragMove.active()) return;
  // Listens on the stage so that the drag continues when the pointer leaves the field.
  _dragMove = _listenedStage->subscribe(MouseEvent::MOUSE_MOVE, [this](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    Point p = globalToLocal({m.stageX, m.stageY});
    selectRange(_model.anchor(), indexAt(p.x));
  });
  _dragUp = _listenedStage->subscribe(MouseEvent::MOUSE_UP, [this](Event&) { stopDrag(); });
}

void NativeTextInput::stopDrag() {
  _dragMove.reset();
  _dragUp.reset();
}

// ---- layout and drawing ----

std::u32string NativeTextInput::displayText() const {
  std::u32string shown = _model.chars();
  if (!_composition.empty()) {
    const int lo = _model.selectionStart(), hi = _model.selectionEnd();
    // The composition stands in for the selection, just as its commit will replace it.
    shown.replace(size_t(lo), size_t(hi - lo), _composition);
  }
  // One bullet per character keeps the length, so indexes mean the same with or without a
  // password.
  return _password ? std::u32string(shown.size(), U'\u2022') : shown;
}

// From model index to display index. With 2 to 4 selected and a composition of 3, index 2 stays 2,
// 3 and 4 become 5, and 6 becomes 7.
int NativeTextInput::displayIndex(int index) const {
  if (_composition.empty()) return index;
  const int lo = _model.selectionStart(), hi = _model.selectionEnd();
  if (index <= lo) return index;
  return std::max(index, hi) - (hi - lo) + int(_composition.size());
}

int NativeTextInput::caretDisplayIndex() const {
  return _composition.empty() ? _model.active() : _model.selectionStart() + _compositionCursor;
}

PangoLayout* NativeTextInput::layout() const {
  // Kept until something resets it, so text, font, password mode and composition changes must do
  // so.
  if (_layout) return _layout.get();
  auto& fonts = FontRegistry::instance();
  // What is typed may be any character: the machine's fonts stand behind the registered ones.
  PangoLayout* l = pango_layout_new(fonts.userTextContext());
  PangoFontDescription* d = pango_font_description_new();
  std::string family = fonts.resolveFamily(_fontFamily);
  pango_font_description_set_family(d, family.c_str());
  // An absolute size is in drawing units, so the screen's resolution does not enter into it.
  pango_font_description_set_absolute_size(d, std::max(1.0, _fontSize) * PANGO_SCALE);
  pango_font_description_set_weight(
      d, _fontWeight == "bold" ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      d, _fontPosture == "italic" ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  // Line breaks in the text do not start a new paragraph.
  pango_layout_set_single_paragraph_mode(l, TRUE);
  const std::u32string shown = displayText();
  std::string t = TextEditModel::encodeUtf8(shown);
  pango_layout_set_text(l, t.data(), int(t.size()));
  if (!_composition.empty()) {
    // The composition is underlined, as input methods show what is not typed yet.
    const int lo = _model.selectionStart();
    PangoAttribute* under = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    // Pango counts bytes of UTF-8, not characters: after one two-byte letter, character 1 starts
    // at byte 2.
    under->start_index = unsigned(TextEditModel::byteOffset(shown, lo));
    under->end_index = unsigned(TextEditModel::byteOffset(shown, lo + int(_composition.size())));
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes over the attribute, and the layout then holds its own reference to the list,
    // so only the list is released here.
    pango_attr_list_insert(attrs, under);
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);
  }
  _layout.reset(l);
  return l;
}

// Factor for text widths that evens out a stretched stage. At 1280 x 960 pixels over a 640 x 960
// design it is 1 / 2: glyphs half as wide in field units look right on screen.
double NativeTextInput::glyphAspect() const {
  const Stage* s = stage();
  if (!s || s->stageWidth() <= 0 || s->stageHeight() <= 0) return 1;
  double sx = double(s->stageWidth()) / s->designWidth();
  double sy = double(s->stageHeight()) / s->designHeight();
  return sy / sx;
}

double NativeTextInput::caretX(int index) const {
  return displayX(displayIndex(index));
}

// Takes an index into the shown text, composition included; caretX is the one for model indexes.
double NativeTextInput::displayX(int displayIndex) const {
  PangoRectangle pos;
  pango_layout_index_to_pos(layout(), TextEditModel::byteOffset(displayText(), displayIndex),
                            &pos);
  return glyphAspect() * pos.x / PANGO_SCALE;
}

// Where the text's left edge sits in the view port (alignment and scrolling).
double NativeTextInput::textOffset() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  // In a field 100 wide, inner is 92. A text 52 wide leaves 40 free and starts at 4, at 24 when
  // centred or at 44 on the right.
  double w = glyphAspect() * logical.width / PANGO_SCALE, inner = _width - 2 * kPadding;
  if (w <= inner) {
    bool right = _textAlign == "right" || _textAlign == "end";
    double free = inner - w;
    return kPadding + (_textAlign == "center" ? free / 2 : right ? free : 0);
  }
  // Text too long for the field ignores its alignment and follows the scroll position.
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
  double cx = displayX(caretDisplayIndex());
  // Scrolls no further than needed. With 92 units of room, a caret at 150 gives a scroll of 58;
  // going back to 30 then lowers it to 30.
  if (cx - _scrollX > inner) _scrollX = cx - inner;
  if (cx - _scrollX < 0) _scrollX = cx;
  // After a deletion this pulls the text back, so no gap opens at its right end.
  _scrollX = std::clamp(_scrollX, 0.0, w - inner);
}

Rectangle NativeTextInput::caretBoundsOnStage() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout(), nullptr, &logical);
  const double lineH = double(logical.height) / PANGO_SCALE;
  const double x = std::clamp(textOffset() + displayX(caretDisplayIndex()), 0.0, _width);
  const double top = std::max(0.0, (_height - lineH) / 2);
  // Both ends are converted, since the field may be scaled or turned; the minima and absolute
  // values below make a proper rectangle of them.
  Point a = localToGlobal({x, top}), b = localToGlobal({x, top + std::min(lineH, _height)});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(1.0, std::fabs(b.x - a.x)),
          std::fabs(b.y - a.y)};
}

int NativeTextInput::indexAt(double localX) const {
  // The reverse of displayX: takes off the offset, then the aspect.
  double x = (localX - textOffset()) / glyphAspect();
  int byteIndex = 0, trailing = 0;
  pango_layout_xy_to_index(layout(), int(std::lround(x * PANGO_SCALE)), 0, &byteIndex, &trailing);
  // trailing moves past the character when the point is in its far half, so the nearest gap wins.
  int shown = TextEditModel::charIndex(displayText(), byteIndex) + trailing;
  if (!_composition.empty()) {
    // A point in the composition stands for where it will go.
    const int lo = _model.selectionStart(), hi = _model.selectionEnd();
    const int end = lo + int(_composition.size());
    // Undoes displayIndex. With 2 to 4 selected and a composition of 3, end is 5: shown 3 gives 2,
    // 5 gives 4 and 7 gives 6.
    shown = shown <= lo ? shown : shown < end ? lo : shown - end + hi;
  }
  return std::clamp(shown, 0, length());
}

// Draws in field units for the screen picture and for stills alike; with live false, selection and
// caret are left out.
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
  // Rounded to a whole pixel of the target, so lines of text stay sharp.
  double top = std::round((_height - lineH) / 2 * scaleY) / scaleY;
  double left = textOffset();
  bool focused = live && hasFocus();
  const int lo = _model.selectionStart(), hi = _model.selectionEnd();
  // During a composition the selected text is not on show, so there is nothing to highlight.
  if (focused && lo != hi && _composition.empty()) {
    double x0 = caretX(lo), x1 = caretX(hi);
    setRgb(cr, 0x3D7BFD, 0.32);
    cairo_rectangle(cr, left + x0, top, x1 - x0, lineH);
    cairo_fill(cr);
  }
  setRgb(cr, _color);
  cairo_save(cr);
  cairo_translate(cr, left, top);
  // Applies to the glyphs alone: the selection and caret positions already contain the aspect.
  cairo_scale(cr, glyphAspect(), 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, l);
  cairo_restore(cr);
  if (focused && (lo == hi || !_composition.empty()) && _caretOn) {
    double cx = std::round((left + displayX(caretDisplayIndex())) * scaleX) / scaleX;
    // At least one pixel wide, however small the scale.
    double w = std::max(1.0 / scaleX, 1.5);
    setRgb(cr, 0x3D7BFD);
    cairo_rectangle(cr, cx - w / 2, top + lineH * 0.08, w, lineH * 0.84);
    cairo_fill(cr);
  }
}

void NativeTextInput::drawViewPortToBitmapData(BitmapData& target) const {
  if (target.width() <= 0 || target.height() <= 0 || _width <= 0 || _height <= 0) return;
  // Cairo draws straight into the bitmap's memory, so the bitmap must outlive the surface.
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(),
      target.height(), target.stride());
  cairo_t* cr = cairo_create(s);
  paint(cr, target.width() / _width, target.height() / _height, false);
  cairo_destroy(cr);
  // Makes cairo finish its pending drawing before the pixels are used.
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
  // The lengths of the two axes give the scale even when the field is turned.
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  // Written as !(sx > 0) so that NaN is turned away too.
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
  // Limits the picture to 4096 pixels a side: a field 8192 wide at scale 1 is drawn at 0.5 and
  // enlarged below.
  sx = std::min(sx, 4096 / _width);
  sy = std::min(sy, 4096 / _height);
  if (!_picture || _pictureDirty || sx != _pictureScaleX || sy != _pictureScaleY ||
      glyphAspect() != _pictureAspect) {
    // The small amount taken off keeps a rounding error from adding a pixel: 110.00000000000001
    // still gives 110.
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
    // Remembered so that the next frame can reuse the picture if neither scale nor aspect has
    // changed.
    _pictureScaleX = sx;
    _pictureScaleY = sy;
    _pictureAspect = glyphAspect();
    _pictureDirty = false;
  }
  // One picture pixel per device pixel, on whole pixels, when nothing turns or clamps it.
  bool exact = m.b == 0 && m.c == 0 && m.a == sx && m.d == sy;
  // Otherwise the picture is first shrunk back to field units, and m then places it.
  Matrix place = exact ? Matrix::translation(std::round(m.tx), std::round(m.ty))
                       : Matrix::scaling(1 / sx, 1 / sy).concat(m);
  canvas.setTransform(place);
  canvas.drawBitmap(*_picture, alpha, true);
  // Restores the caller's transform for whatever is drawn next.
  canvas.setTransform(m);
}

}  // namespace platform
