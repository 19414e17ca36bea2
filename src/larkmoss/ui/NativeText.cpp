/*
 * Pairs a native text input, which the stage shows by itself, with a sprite that draws the border
 * and background around it. Font settings go to the input and frame settings stay here; both lead
 * to _render(), which measures the font, works out the height and places the input's view port.
 * That happens only on the stage, so values set earlier take effect when the sprite is added.
 * freeze() swaps the live input for a still picture and unfreeze() swaps it back.
 */
#include "larkmoss/ui/NativeText.h"

#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/text/TextField.h"

namespace larkmoss::ui {

namespace {

// Types listed here are subscribed on the native input, the rest on the sprite's own dispatcher. A
// type missing from the list would be awaited on the sprite instead.
bool isNativeEvent(const std::string& pType) {
  return pType == platform::Event::CHANGE || pType == platform::FocusEvent::FOCUS_IN ||
         pType == platform::FocusEvent::FOCUS_OUT || pType == "keyDown" || pType == "keyUp" ||
         pType == platform::NativeTextInput::SOFT_KEYBOARD_ACTIVATE ||
         pType == platform::NativeTextInput::SOFT_KEYBOARD_ACTIVATING ||
         pType == platform::NativeTextInput::SOFT_KEYBOARD_DEACTIVATE;
}

}  // namespace

NativeText::NativeText(uint32_t pNumberOfLines)
    : _st(platform::NativeTextInput::create()), _numberOfLines(pNumberOfLines) {
  _added = EventDispatcher::subscribe(platform::Event::ADDED_TO_STAGE,
                                      [this](platform::Event&) { _onAddedToStage(); });
  _removed = EventDispatcher::subscribe(platform::Event::REMOVED_FROM_STAGE,
                                        [this](platform::Event&) { _onRemovedFromStage(); });
}

NativeText::~NativeText() {
  // The stage would otherwise keep showing a field whose wrapper is gone.
  if (_st) _st->attachTo(nullptr);
}

platform::Subscription NativeText::subscribe(const std::string& pType, platform::Listener pListener,
                                             bool pUseCapture, int pPriority) {
  if (isNativeEvent(pType))
    return _st->subscribe(pType, std::move(pListener), pUseCapture, pPriority);
  return EventDispatcher::subscribe(pType, std::move(pListener), pUseCapture, pPriority);
}

void NativeText::setFontFamily(std::string pValue) {
  _st->setFontFamily(std::move(pValue));
  _render();
}

void NativeText::setFontPosture(std::string pValue) {
  _st->setFontPosture(std::move(pValue));
  _render();
}

void NativeText::setFontWeight(std::string pValue) {
  _st->setFontWeight(std::move(pValue));
  _render();
}

void NativeText::setFontSize(double pValue) {
  _st->setFontSize(pValue);
  _render();
}

void NativeText::setBorderThickness(uint32_t pValue) {
  _borderThickness = pValue;
  _render();
}

void NativeText::setBorderColor(uint32_t pValue) {
  _borderColor = pValue;
  _render();
}

void NativeText::setBorderCornerSize(uint32_t pValue) {
  _borderCornerSize = pValue;
  _render();
}

void NativeText::setBackgroundColor(uint32_t pValue) {
  _backgroundColor = pValue;
  _render();
}

void NativeText::setWidth(double pValue) {
  // Zero, negative and NaN widths become 0, which also avoids an undefined conversion to unsigned;
  // 120.9 becomes 120.
  _width = pValue > 0 ? uint32_t(pValue) : 0;
  _render();
}

// The view port includes the sprite's x and y, so a move must place the input again.
void NativeText::setX(double pValue) {
  Sprite::setX(pValue);
  _render();
}

void NativeText::setY(double pValue) {
  Sprite::setY(pValue);
  _render();
}

void NativeText::setPosition(double pX, double pY) {
  // The base setters are called directly so that the view port is worked out once, not twice.
  Sprite::setX(pX);
  Sprite::setY(pY);
  _render();
}

void NativeText::setVisible(bool pValue) {
  Sprite::setVisible(pValue);
  // A frozen field stays hidden behind its picture.
  _st->setVisible(pValue && !_snapshot);
}

// The measurement is kept until _render() drops it, which it does on each run so that a changed
// font is measured afresh.
double NativeText::_fontHeight() {
  if (!_lineMetric) {
    auto probe = platform::TextField::create();
    platform::TextFormat format;
    format.font = _st->fontFamily();
    format.size = _st->fontSize();
    format.bold = _st->fontWeight() == "bold";
    format.italic = _st->fontPosture() == "italic";
    probe->setDefaultTextFormat(format);
    probe->setText("QQQ");
    _lineMetric = probe->getLineMetrics(0);
  }
  return _lineMetric->ascent + _lineMetric->descent;
}

void NativeText::_render() {
  platform::Stage* onStage = stage();
  if (!onStage || !onStage->contains(this)) return;
  _lineMetric.reset();
  const double font = _fontHeight();
  const double border = _borderThickness;
  // With a line height of 20, font size 16, two lines and border 3, the height is 40 + 6 + 4 = 50.
  // A width of 200 then gives a view port of 193 by (20 + 4) * 2 = 48.
  _height = uint32_t(font * _numberOfLines + 2 * border + 4);
  const double viewWidth = std::round(_width - 2.5 * border);
  const double viewHeight = std::round((font + (font - _st->fontSize())) * _numberOfLines);
  _st->setViewPort(
      {x() + border, y() + border, std::max(0.0, viewWidth), std::max(0.0, viewHeight)});
  if (_borderThickness != 0) {
    // Each setter draws the frame again, so the old shapes are cleared first or they would pile
    // up.
    graphics().clear();
    graphics().lineStyle(border, _borderColor);
    graphics().beginFill(_backgroundColor, 1);
    graphics().drawRoundRect(0, 0, _width - border, _height, _borderCornerSize, _borderCornerSize);
    graphics().endFill();
  }
}

void NativeText::_onAddedToStage() {
  _st->attachTo(stage());
  _render();
}

void NativeText::_onRemovedFromStage() {
  _st->attachTo(nullptr);
}

void NativeText::freeze() {
  if (_snapshot) return;
  const platform::Rectangle port = _st->viewPort();
  if (port.width <= 0 || port.height <= 0) return;
  // One picture pixel per screen pixel, so the still looks like the live field.
  double sx = 1, sy = 1;
  // A stage 2048 wide with a design width of 1024 gives a factor of 2. Without a usable stage size
  // the factor stays 1.
  if (const platform::Stage* s = stage(); s && s->designWidth() > 0 && s->designHeight() > 0) {
    sx = std::max(1e-3, double(s->stageWidth()) / s->designWidth());
    sy = std::max(1e-3, double(s->stageHeight()) / s->designHeight());
  }
  auto pixels =
      platform::BitmapData::create(std::max(1, int(std::ceil(port.width * sx))),
                                   std::max(1, int(std::ceil(port.height * sy))), true, 0);
  _st->drawViewPortToBitmapData(*pixels);
  _snapshot = platform::Bitmap::create(pixels, true);
  // Pixel counts are rounded up, so the scale comes from the real count: a port 33 wide at factor
  // 1.5 takes 50 pixels and is scaled by 0.66, back to exactly 33.
  _snapshot->setScaleX(port.width / pixels->width());
  _snapshot->setScaleY(port.height / pixels->height());
  // The picture is a child of this sprite, so the sprite's own position is taken off the port's.
  _snapshot->setPosition(port.x - x(), port.y - y());
  addChild(_snapshot);
  _st->setVisible(false);
}

void NativeText::unfreeze() {
  if (!_snapshot) return;
  removeChild(_snapshot.get());
  _snapshot.reset();
  // Visibility is read from the sprite, so a field hidden while frozen stays hidden.
  _st->setVisible(visible());
}

void NativeText::dispose() {
  if (_st) _st->dispose();
}

}  // namespace larkmoss::ui
