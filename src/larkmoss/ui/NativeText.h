#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/Subscription.h"
#include "platform/native/NativeTextInput.h"
#include "platform/text/TextLineMetrics.h"

namespace larkmoss::ui {

// The device's own text input wrapped in an ordinary display object, so that screens place and
// size it like their other elements. The native field floats above the whole display: the
// wrapper is expected to sit directly on the stage, and the field follows the wrapper's place,
// inside the optional border the wrapper draws.
//
// Position, width and visibility go through this class (setX, setY, setWidth, setVisible): the
// field is laid out again after each. The height follows from the font and the border.
class NativeText : public platform::Sprite {
 public:
  explicit NativeText(uint32_t pNumberOfLines = 1);
  ~NativeText() override;
  static std::shared_ptr<NativeText> create(uint32_t pNumberOfLines = 1) {
    return std::make_shared<NativeText>(pNumberOfLines);
  }

  // Passed to the native field unchanged.
  void setAutoCapitalize(std::string pValue) { _st->setAutoCapitalize(std::move(pValue)); }
  void setAutoCorrect(bool pValue) { _st->setAutoCorrect(pValue); }
  void setColor(uint32_t pValue) { _st->setColor(pValue); }
  void setDisplayAsPassword(bool pValue) { _st->setDisplayAsPassword(pValue); }
  void setEditable(bool pValue) { _st->setEditable(pValue); }
  void setFontFamily(std::string pValue);
  void setFontPosture(std::string pValue);
  void setFontWeight(std::string pValue);
  void setLocale(std::string pValue) { _st->setLocale(std::move(pValue)); }
  void setMaxChars(int pValue) { _st->setMaxChars(pValue); }
  void setRestrict(std::string pValue) { _st->setRestrict(std::move(pValue)); }
  void setReturnKeyLabel(std::string pValue) { _st->setReturnKeyLabel(std::move(pValue)); }
  void setSoftKeyboardType(std::string pValue) { _st->setSoftKeyboardType(std::move(pValue)); }
  void setTextAlign(std::string pValue) { _st->setTextAlign(std::move(pValue)); }
  // Lays the field out again.
  void setFontSize(double pValue);

  std::string text() const { return _st->text(); }
  void setText(const std::string& pText) { _st->setText(pText); }
  bool multiline() const { return _numberOfLines > 1 || _st->multiline(); }
  int selectionActiveIndex() const { return _st->selectionActiveIndex(); }
  int selectionAnchorIndex() const { return _st->selectionAnchorIndex(); }

  // 0: no border and no background.
  uint32_t borderThickness() const { return _borderThickness; }
  void setBorderThickness(uint32_t pValue);
  uint32_t borderColor() const { return _borderColor; }
  void setBorderColor(uint32_t pValue);
  uint32_t borderCornerSize() const { return _borderCornerSize; }
  void setBorderCornerSize(uint32_t pValue);
  // The fill inside the border.
  uint32_t backgroundColor() const { return _backgroundColor; }
  void setBackgroundColor(uint32_t pValue);

  // Whole units; a fraction given is dropped.
  uint32_t width() const { return _width; }
  void setWidth(double pValue) override;
  // Computed from the font and the border; setting it has no effect.
  uint32_t height() const { return _height; }
  void setHeight(double) override {}
  void setX(double pValue);
  void setY(double pValue);
  void setPosition(double pX, double pY);
  // The wrapper and the native field alike.
  void setVisible(bool pValue);

  void assignFocus() { _st->assignFocus(); }
  bool hasFocus() const { return _st->hasFocus(); }
  void selectRange(int pAnchorIndex, int pActiveIndex) {
    _st->selectRange(pAnchorIndex, pActiveIndex);
  }

  // A still picture of the field in its place, the live field hidden; and back.
  void freeze();
  void unfreeze();
  const platform::BitmapPtr& snapshot() const { return _snapshot; }

  // Lets go of the native field.
  void dispose();

  // Listeners of the native field's own events ("change", "focusIn", "focusOut", "keyDown",
  // "keyUp" and the soft keyboard's) are held by the field; any other type by the wrapper.
  platform::Subscription subscribe(const std::string& pType, platform::Listener pListener,
                                   bool pUseCapture = false, int pPriority = 0);

  // The field itself, for hosts and tests.
  const platform::NativeTextInputPtr& nativeField() const { return _st; }

 private:
  // Places the native field and draws the border; only while on a stage that holds it.
  void _render();
  double _fontHeight();
  void _onAddedToStage();
  void _onRemovedFromStage();

  platform::NativeTextInputPtr _st;
  uint32_t _numberOfLines = 1;
  uint32_t _width = 0;
  uint32_t _height = 0;
  platform::BitmapPtr _snapshot;
  uint32_t _borderThickness = 0;
  uint32_t _borderColor = 0;
  uint32_t _borderCornerSize = 0;
  std::optional<platform::TextLineMetrics> _lineMetric;
  uint32_t _backgroundColor = 0xFFFFFF;

  platform::Subscription _added, _removed;
};

using NativeTextPtr = std::shared_ptr<NativeText>;

}  // namespace larkmoss::ui
