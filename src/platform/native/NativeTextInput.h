#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/display/InteractiveObject.h"
#include "platform/events/Subscription.h"
#include "platform/native/TextEditModel.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace platform {

class KeyboardEvent;
class Stage;

// The device's single-line text input, drawn above the whole display: attached to a stage it
// sits on top of every other child, and stays there as others are added. It has a caret,
// a selection (shift with the arrows, Home and End, or a drag of the pointer), the clipboard
// (Ctrl+A, C, X, V) and takes the text typed while it has the focus, which the host hands to
// routeKey and routeText. What editing does to the text is the TextEditModel's; this is its view.
//
// Events dispatched on the field: "change" after an edit by the user, "focusIn", "focusOut",
// "keyDown" before a key is handled (preventing it skips the edit), and on touch devices
// "softKeyboardActivating", "softKeyboardActivate", "softKeyboardDeactivate".
//
// Indices count characters (code points). The view port is in the stage's design units.
class NativeTextInput : public InteractiveObject {
 public:
  static constexpr const char* SOFT_KEYBOARD_ACTIVATING = "softKeyboardActivating";
  static constexpr const char* SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
  static constexpr const char* SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";

  NativeTextInput();
  ~NativeTextInput() override;
  static std::shared_ptr<NativeTextInput> create() { return std::make_shared<NativeTextInput>(); }

  static bool isSupported();

  // nullptr takes the field off its stage.
  void attachTo(Stage* stage);
  void setViewPort(const Rectangle& r);
  Rectangle viewPort() const { return {x(), y(), _width, _height}; }

  std::string text() const { return _model.text(); }
  // Replaces the text (no "change"); the caret goes to the end. Line breaks become spaces.
  void setText(std::string_view utf8);
  int length() const { return _model.length(); }

  const std::string& fontFamily() const { return _fontFamily; }
  void setFontFamily(std::string f);
  double fontSize() const { return _fontSize; }
  void setFontSize(double s);
  // "normal" or "bold"; "normal" or "italic".
  const std::string& fontWeight() const { return _fontWeight; }
  void setFontWeight(std::string w);
  const std::string& fontPosture() const { return _fontPosture; }
  void setFontPosture(std::string p);
  uint32_t color() const { return _color; }
  void setColor(uint32_t rgb);
  // "left", "center", "right", "start" or "end".
  const std::string& textAlign() const { return _textAlign; }
  void setTextAlign(std::string a);
  // Fill of the view port; none draws only the text.
  std::optional<uint32_t> backgroundColor() const { return _background; }
  void setBackgroundColor(std::optional<uint32_t> rgb);
  bool displayAsPassword() const { return _password; }
  void setDisplayAsPassword(bool v);
  bool editable() const { return _editable; }
  void setEditable(bool v) { _editable = v; }
  // 0: no limit.
  int maxChars() const { return _model.maxChars(); }
  void setMaxChars(int n) { _model.setMaxChars(n); }
  // Characters the user may type: ranges like "a-z0-9@.", "^" starts a list of exclusions,
  // "\\" escapes; empty lets everything in.
  const std::string& restrict() const { return _model.restrict(); }
  void setRestrict(std::string r) { _model.setRestrict(std::move(r)); }
  // "none", "word", "sentence" or "all": what typing capitalises.
  const std::string& autoCapitalize() const { return _model.autoCapitalize(); }
  void setAutoCapitalize(std::string a) { _model.setAutoCapitalize(std::move(a)); }
  // Kept for the soft keyboards of touch devices.
  bool autoCorrect() const { return _autoCorrect; }
  void setAutoCorrect(bool v) { _autoCorrect = v; }
  const std::string& locale() const { return _locale; }
  void setLocale(std::string l) { _locale = std::move(l); }
  const std::string& returnKeyLabel() const { return _returnKeyLabel; }
  void setReturnKeyLabel(std::string l) { _returnKeyLabel = std::move(l); }
  const std::string& softKeyboardType() const { return _softKeyboardType; }
  void setSoftKeyboardType(std::string t) { _softKeyboardType = std::move(t); }
  bool multiline() const { return false; }

  int selectionAnchorIndex() const { return _model.anchor(); }
  int selectionActiveIndex() const { return _model.active(); }
  // Both are clamped to the text.
  void selectRange(int anchorIndex, int activeIndex);
  std::string selectedText() const { return _model.selectedText(); }

  // Takes the keyboard focus (only on a stage).
  void assignFocus();
  bool hasFocus() const { return focused() == this; }
  void releaseFocus();

  // Draws the field's look (text and background, no caret) stretched to fill `target`.
  void drawViewPortToBitmapData(BitmapData& target) const;
  // Shows a still picture of the field's current look instead of the live field, which takes
  // no input meanwhile (an animation can move or fade the picture); unfreeze brings it back.
  void freeze();
  void unfreeze();
  bool frozen() const { return _still != nullptr; }
  const std::shared_ptr<BitmapData>& stillPicture() const { return _still; }

  // Takes the field off the stage and lets go of everything it holds.
  void dispose();

  // Tab and the arrows stop at the field; arriving there gives it the typed keys.
  bool takesKeyboardFocus() const override { return _editable && !frozen(); }
  bool hasTypingFocus() const override { return hasFocus(); }
  void keyboardFocusIn() override { assignFocus(); }
  void keyboardFocusOut() override {
    if (hasFocus()) releaseFocus();
  }

  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: the edits of the field's history, typed characters
  // in a row as one. False when there is nothing to undo or redo.
  bool undo();
  bool redo();
  static constexpr size_t MAX_UNDO = 100;
  // Text pasted at the selection, as one step of the history.
  void pasteText(std::string_view utf8);
  // A middle click at `localX`: the field takes the focus, the caret goes there and `utf8`
  // (the desktop's primary selection) is pasted at it. Never into a password, which would
  // hide what it took. False when the field took nothing.
  bool pasteAt(double localX, std::string_view utf8);

  // Text an input method is composing: shown at the caret (in place of the selection),
  // underlined, with its own caret at `cursor` characters into it (-1: its end); not part of
  // text() and sent as no "change" until it is typed. Keys go to the input method meanwhile.
  // "" ends the composition; typing, a new text and a press in the field end it too. Losing the
  // focus types it, as it was shown (a field disposed of drops it).
  void compose(std::string_view utf8, int cursor = -1);
  std::string composition() const { return TextEditModel::encodeUtf8(_composition); }
  // Where the caret is drawn, in the stage's coordinates: where an input method shows its
  // window.
  Rectangle caretBoundsOnStage() const;

  // The field with the keyboard focus, or nullptr.
  static NativeTextInput* focused();
  // Host side: a key pressed while a field has the focus. True when the field took it; Escape,
  // the Back key, Tab and Enter (the dialog's default button) are left to the application.
  static bool routeKey(KeyboardEvent& e);
  // Host side: text typed on keys; true when a field took it.
  static bool routeText(const std::string& utf8);
  // Host side: the window system's text, the text of a key typed or an input method's commit.
  // A field that lost the focus in mid-composition has typed it already; the input method,
  // reset then, commits it only once text input is on again, wherever the focus is: that
  // commit is dropped. True when a field took the text or it was dropped.
  static bool routeCommit(const std::string& utf8);
  // Host side: an input method's composition; true when a field took it.
  static bool routeComposition(const std::string& utf8, int cursor);

  // What the field does with a key or typed text while focused.
  bool handleKey(KeyboardEvent& e);
  void typeText(std::string_view utf8);

  Rectangle contentBounds() const override { return {0, 0, _width, _height}; }
  void renderContent(Canvas& canvas, double alpha) const override;

 protected:
  void setStage(Stage* stage) override;

 private:
  // Ends the composition without typing it (a press, a new text).
  void dropComposition();
  // The focus gone: the composition typed when `keepComposition`, dropped otherwise; the input
  // method's late commit of it is awaited.
  void loseFocus(bool keepComposition);
  // After the model changed the text: a new layout, the caret shown, "change" sent.
  void edited();
  // An edit made from `before`: one step of the history, typing coalesced.
  void commitEdit(TextEditModel::Snapshot before, bool typing);
  // The text as shown: the composition in place of the selection.
  std::u32string displayText() const;
  // Where character `index` of the text stands in the text as shown.
  int displayIndex(int index) const;
  // Where the caret is drawn, in the text as shown.
  int caretDisplayIndex() const;
  // The caret's left edge in the text's own space, for a character of the text as shown.
  double displayX(int displayIndex) const;
  PangoLayout* layout() const;
  void changed();
  double caretX(int index) const;
  int indexAt(double localX) const;
  double textOffset() const;
  // Horizontal stretch that keeps glyphs square on screen however the stage stretches the
  // design space: a field drawn by the system is never distorted.
  double glyphAspect() const;
  void keepCaretVisible();
  void paint(cairo_t* cr, double scaleX, double scaleY, bool live) const;
  void onPointerDown(double localX);
  void stopDrag();
  void updateBlink();

  TextEditModel _model;
  std::u32string _composition;
  int _compositionCursor = 0;
  struct Edit {
    TextEditModel::Snapshot before, after;
  };
  std::deque<Edit> _undo, _redo;
  bool _typingRun = false;
  double _width = 100, _height = 24;
  std::string _fontFamily = "Times New Roman";
  double _fontSize = 12;
  std::string _fontWeight = "normal", _fontPosture = "normal", _textAlign = "left";
  uint32_t _color = 0x000000;
  std::optional<uint32_t> _background;
  bool _password = false, _editable = true, _autoCorrect = false;
  std::string _locale = "en", _returnKeyLabel = "default", _softKeyboardType = "default";

  double _scrollX = 0;
  bool _caretOn = true;
  double _blinkStart = 0;
  Subscription _frameListener, _stageAdded, _stageDown, _dragMove, _dragUp;
  Stage* _listenedStage = nullptr;

  struct LayoutDeleter {
    void operator()(PangoLayout* l) const;
  };
  mutable std::unique_ptr<PangoLayout, LayoutDeleter> _layout;
  mutable std::shared_ptr<BitmapData> _picture;
  std::shared_ptr<BitmapData> _still;
  mutable bool _pictureDirty = true;
  mutable double _pictureScaleX = 0, _pictureScaleY = 0, _pictureAspect = 0;
};

using NativeTextInputPtr = std::shared_ptr<NativeTextInput>;

}  // namespace platform
