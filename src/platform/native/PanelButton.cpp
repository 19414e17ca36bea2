/*
 * Builds a button's whole look once, in the constructor: the width is settled first, then one
 * sprite per pointer state is drawn at that size, each with its own caption. The theme is only
 * read while building, so a later change of theme needs a new button.
 */
#include "platform/native/PanelButton.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

namespace platform {

namespace {

TextFieldPtr caption(const std::string& text, double size, uint32_t color,
                     const std::string& font) {
  auto t = TextField::create();
  TextFormat f;
  f.font = font;
  f.size = size;
  f.color = color;
  f.bold = true;
  t->setDefaultTextFormat(f);
  t->setAutoSize(TextField::AutoSize::Left);
  // Keeps the caption from becoming a pointer target of its own inside the button.
  t->setMouseEnabled(false);
  t->setText(text);
  return t;
}

// Blends channel by channel, rounding to nearest: t 0.18 from red 0x5B (91) towards 0 gives 74.62,
// so 75. Bits above the low 24 are dropped.
uint32_t mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    return uint32_t(std::clamp(x + 0.5, 0.0, 255.0)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace

double PanelButton::captionWidth(const std::string& label, double fontSize,
                                 const std::string& font) {
  return caption(label, fontSize, 0, font)->textWidth();
}

PanelButton::PanelButton(const std::string& label, Kind kind, const NativeTheme& theme,
                         double height, double fontSize, double width, uint32_t captionColor)
    : _label(label), _height(height) {
  double padding = kind == Kind::Text ? fontSize * 0.8 : fontSize * 1.2;
  double textW = captionWidth(label, fontSize, theme.font);
  // Padding goes on both sides: a Filled button at font size 20 with a 100.4 wide caption becomes
  // ceil(100.4 + 48) = 149. A given width is used as it is, even if the caption is wider.
  _width = width > 0 ? width : std::ceil(textW + 2 * padding);
  double radius = std::min(_height, 2 * fontSize);

  // The "own colour" marker has its top byte set, so white, 0xFFFFFF, can still be asked for.
  uint32_t text = captionColor != 0xFFFFFFFF ? captionColor
                  : kind == Kind::Filled     ? theme.onAccent
                  : kind == Kind::Text       ? theme.accent
                                             : theme.onSurface;
  auto state = [&](bool over, bool down) {
    auto s = Sprite::create();
    auto& g = s->graphics();
    uint32_t plate = theme.surface;
    double plateAlpha = 1;
    switch (kind) {
      case Kind::Text:
        plate = theme.pressed;
        plateAlpha = down ? 1 : over ? 0.55 : 0;
        break;
      case Kind::Filled:
        plate = down   ? mix(theme.accent, 0x000000, 0.18)
                : over ? mix(theme.accent, 0xFFFFFF, 0.1)
                       : theme.accent;
        break;
      case Kind::Outlined:
        plate = down   ? theme.pressed
                : over ? mix(theme.surface, theme.pressed, 0.5)
                       : theme.surface;
        // Has to precede the drawing below, since a line style applies only to shapes drawn after
        // it.
        g.lineStyle(1.5, theme.divider);
        break;
    }
    // A plate at opacity 0 still takes the pointer: the whole button is its hit area.
    g.beginFill(plate, plateAlpha);
    g.drawRoundRect(0, 0, _width, _height, radius);
    g.endFill();
    auto c = caption(label, fontSize, text, theme.font);
    c->setX(std::round((_width - c->width()) / 2));
    c->setY(std::round((_height - c->height()) / 2));
    s->addChild(c);
    return s;
  };
  setUpState(state(false, false));
  setOverState(state(true, false));
  setDownState(state(true, true));
  // A full rectangle, so the corners outside the rounded plate react too.
  auto hit = Sprite::create();
  hit->graphics().beginFill(0, 1);
  hit->graphics().drawRect(0, 0, _width, _height);
  hit->graphics().endFill();
  setHitTestState(hit);
}

}  // namespace platform
