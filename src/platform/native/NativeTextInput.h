#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/display/InteractiveObject.h"
#include "platform/events/EventDispatcher.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace platform {

class KeyboardEvent;
class Stage;

// The device's single-line text input, drawn above the whole display: attached to a stage it
// sits on top of every other child, and stays there as others are added. It has a caret,
// a selection (shift with the arrows, Home and End, or a drag of the pointer), the clipboard
// (Ctrl+A, C, X, V) and takes the text typed while it has the focus, which the host hands to
// routeKey and routeText.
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
  Rectangle viewPort() const { return {x(), y(), width_, height_}; }

  std::string text() const;
  // Replaces the text (no "change"); the caret goes to the end. Line breaks become spaces.
  void setText(std::string_view utf8);
  int length() const { return int(text_.size()); }

  const std::string& fontFamily() const { return fontFamily_; }
  void setFontFamily(std::string f);
  double fontSize() const { return fontSize_; }
  void setFontSize(double s);
  // "normal" or "bold"; "normal" or "italic".
  const std::string& fontWeight() const { return fontWeight_; }
  void setFontWeight(std::string w);
  const std::string& fontPosture() const { return fontPosture_; }
  void setFontPosture(std::string p);
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb);
  // "left", "center", "right", "start" or "end".
  const std::string& textAlign() const { return textAlign_; }
  void setTextAlign(std::string a);
  // Fill of the view port; none draws only the text.
  std::optional<uint32_t> backgroundColor() const { return background_; }
  void setBackgroundColor(std::optional<uint32_t> rgb);
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool v);
  bool editable() const { return editable_; }
  void setEditable(bool v) { editable_ = v; }
  // 0: no limit.
  int maxChars() const { return maxChars_; }
  void setMaxChars(int n);
  // Characters the user may type: ranges like "a-z0-9@.", "^" starts a list of exclusions,
  // "\\" escapes; empty lets everything in.
  const std::string& restrict() const { return restrict_; }
  void setRestrict(std::string r) { restrict_ = std::move(r); }
  // "none", "word", "sentence" or "all": what typing capitalises.
  const std::string& autoCapitalize() const { return autoCapitalize_; }
  void setAutoCapitalize(std::string a) { autoCapitalize_ = std::move(a); }
  // Kept for the soft keyboards of touch devices.
  bool autoCorrect() const { return autoCorrect_; }
  void setAutoCorrect(bool v) { autoCorrect_ = v; }
  const std::string& locale() const { return locale_; }
  void setLocale(std::string l) { locale_ = std::move(l); }
  const std::string& returnKeyLabel() const { return returnKeyLabel_; }
  void setReturnKeyLabel(std::string l) { returnKeyLabel_ = std::move(l); }
  const std::string& softKeyboardType() const { return softKeyboardType_; }
  void setSoftKeyboardType(std::string t) { softKeyboardType_ = std::move(t); }
  bool multiline() const { return false; }

  int selectionAnchorIndex() const { return anchor_; }
  int selectionActiveIndex() const { return active_; }
  // Both are clamped to the text.
  void selectRange(int anchorIndex, int activeIndex);
  std::string selectedText() const;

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
  bool frozen() const { return still_ != nullptr; }
  const std::shared_ptr<BitmapData>& stillPicture() const { return still_; }

  // Takes the field off the stage and lets go of everything it holds.
  void dispose();

  // The field with the keyboard focus, or nullptr.
  static NativeTextInput* focused();
  // Host side: a key pressed while a field has the focus. True when the field took it; Escape,
  // the Back key and Tab are left to the application.
  static bool routeKey(KeyboardEvent& e);
  // Host side: typed text; true when a field took it.
  static bool routeText(const std::string& utf8);

  // What the field does with a key or typed text while focused.
  bool handleKey(KeyboardEvent& e);
  void typeText(std::string_view utf8);

  Rectangle contentBounds() const override { return {0, 0, width_, height_}; }
  void renderContent(Canvas& canvas, double alpha) const override;

 protected:
  void setStage(Stage* stage) override;

 private:
  void replaceSelection(std::u32string s, bool fromUser);
  bool allowed(char32_t c) const;
  std::u32string capitalised(std::u32string s) const;
  std::u32string displayText() const;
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
  int wordLeft(int i) const;
  int wordRight(int i) const;

  std::u32string text_;
  int anchor_ = 0, active_ = 0;
  double width_ = 100, height_ = 24;
  std::string fontFamily_ = "Times New Roman";
  double fontSize_ = 12;
  std::string fontWeight_ = "normal", fontPosture_ = "normal", textAlign_ = "left";
  uint32_t color_ = 0x000000;
  std::optional<uint32_t> background_;
  bool password_ = false, editable_ = true, autoCorrect_ = false;
  int maxChars_ = 0;
  std::string restrict_, autoCapitalize_ = "none", locale_ = "en", returnKeyLabel_ = "default",
                         softKeyboardType_ = "default";

  double scrollX_ = 0;
  bool caretOn_ = true;
  double blinkStart_ = 0;
  ListenerId frameListener_ = 0, stageAdded_ = 0, stageDown_ = 0, dragMove_ = 0, dragUp_ = 0;
  Stage* listenedStage_ = nullptr;

  struct LayoutDeleter {
    void operator()(PangoLayout* l) const;
  };
  mutable std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
  mutable std::shared_ptr<BitmapData> picture_;
  std::shared_ptr<BitmapData> still_;
  mutable bool pictureDirty_ = true;
  mutable double pictureScaleX_ = 0, pictureScaleY_ = 0, pictureAspect_ = 0;
};

using NativeTextInputPtr = std::shared_ptr<NativeTextInput>;

}  // namespace platform
