/*
 * Shows a styled message box with an icon, a row of buttons and a close control, over a picture of
 * the stage taken as it opens. open takes that picture, registers the box and presents it; build
 * lays out the content, using the pixel scale measured with the picture. A click ends in finish,
 * which unregisters the box, closes it and then reports the button's index or CLOSED. closeAll
 * closes the registered boxes without reporting.
 */
#include "platform/native/DialogBox.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/native/DialogIcon.h"
#include "platform/native/NativeState.h"

namespace platform {

namespace {

// The list holds plain pointers and keeps no box alive, so both ways of closing, finish and
// closeAll, must take the box out.
std::vector<DialogBox*>& openList() {
  return NativeState::current().dialogBoxes;
}

constexpr double kBoxWidth = 560;
constexpr double kTitleHeight = 64;
constexpr double kIcon = 60;
constexpr double kTextSize = 24;
constexpr double kButtonHeight = 50;
constexpr double kButtonFont = 21;

// The close control's cross: two bars turned a quarter apart.
std::shared_ptr<Sprite> closeState(uint32_t plate, double plateAlpha, uint32_t ink) {
  auto s = Sprite::create();
  s->graphics().beginFill(plate, plateAlpha);
  s->graphics().drawRoundRect(0, 0, 40, 40, 10);
  s->graphics().endFill();
  for (double angle : {45.0, -45.0}) {
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(ink);
    // Drawn around its own origin, so the bar turns about its middle; it is then moved to the
    // centre of the 40 by 40 plate.
    bar->graphics().drawRoundRect(-11, -1.5, 22, 3, 3);
    bar->graphics().endFill();
    bar->setPosition(20, 20);
    bar->setRotation(angle);
    s->addChild(bar);
  }
  return s;
}

}  // namespace

DialogBox::DialogBox(std::string title, std::string text, std::vector<std::string> buttons,
                     std::string style, Callback callback)
    : _title(std::move(title)),
      _text(std::move(text)),
      _labels(std::move(buttons)),
      _style(std::move(style)),
      _callback(std::move(callback)),
      _theme(NativeTheme::light()) {
  // The "warning" style borrows the accent of "ask"; its icon is still drawn from the style's own
  // name.
  _theme.accent = DialogIcon::color(_style == "warning" ? "ask" : _style);
  setDim(0.5);
}

std::shared_ptr<DialogBox> DialogBox::open(Stage& stage, std::string title, std::string text,
                                           std::vector<std::string> buttons, std::string style,
                                           Callback callback) {
  auto box = std::make_shared<DialogBox>(std::move(title), std::move(text), std::move(buttons),
                                         std::move(style), std::move(callback));
  // Must come before present, so that the picture shows the stage without this box, and so that
  // build finds the pixel scale set.
  box->takeBackdrop(stage);
  openList().push_back(box.get());
  box->present(stage);
  return box;
}

void DialogBox::closeAll() {
  // Works on a copy, because the loop erases from the real list.
  auto boxes = openList();
  // Newest first. Each box is marked done and loses its callback before it closes, so closing
  // cannot report an answer.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    (*it)->_done = true;
    (*it)->_callback = nullptr;
    (*it)->close();
    std::erase(openList(), *it);
  }
}

int DialogBox::openBoxes() {
  return int(openList().size());
}

std::shared_ptr<PanelButton> DialogBox::button(int i) const {
  return i >= 0 && i < int(_buttons.size()) ? _buttons[i] : nullptr;
}

void DialogBox::takeBackdrop(Stage& stage) {
  // At least 1 each way, since both are divisors below.
  int w = std::max(1, stage.stageWidth()), h = std::max(1, stage.stageHeight());
  uint32_t bg = 0xFF000000u | stage.color();
  _backdrop = BitmapData::create(w, h, false, bg);
  _backdrop->draw(stage, stage.stretch(w, h));
  _backdropView = Bitmap::create(_backdrop, true);
  // Brings the picture back to design units: 1080 pixels for a design width of 720 give a scale of
  // 0.667.
  _backdropView->setScaleX(double(stage.designWidth()) / w);
  _backdropView->setScaleY(double(stage.designHeight()) / h);
  // Index 0 puts the picture beneath the box's other children.
  addChildAt(_backdropView, 0);
  _pixelsPerUnit = double(w) / CONTENT_WIDTH;
}

void DialogBox::finish(int button) {
  if (_done) return;
  _done = true;
  // Keeps the box alive through close and the callback, as the list holds no ownership.
  auto keep = shared_from_this();
  std::erase(openList(), this);
  close();
  if (auto cb = std::move(_callback)) cb(button);
}

void DialogBox::build() {
  _buttons.clear();
  auto body = Sprite::create();
  const double pad = 28;
  double y = 0;

  _closeControl = SimpleButton::create();
  _closeControl->setUpState(closeState(_theme.pressed, 0, _theme.secondaryText));
  _closeControl->setOverState(closeState(_theme.pressed, 1, _theme.onSurface));
  _closeControl->setDownState(closeState(_theme.divider, 1, _theme.onSurface));
  _closeControl->setPosition(kBoxWidth - 40 - 12, 12);
  _closeControl->addEventListener("click", [this](Event&) { finish(CLOSED); });

  auto band = std::make_shared<Shape>();
  if (!_title.empty()) {
    // The title wraps at 560 - 28 - 64 = 468 wide, so it ends before the close control, which
    // starts at 508.
    auto t = makeLabel(_title, 25, _theme.onSurface, true, kBoxWidth - pad - 64,
                       TextFormat::Align::Left, _theme.font);
    t->setPosition(pad - TextField::kGutter, std::round((kTitleHeight - t->height()) / 2));
    // The band grows with a wrapped title: a height of 60 gives 76, while anything up to 48 keeps
    // 64.
    double bandH = std::max(kTitleHeight, t->height() + 16);
    band->graphics().beginFill(0xF2F0F5);
    band->graphics().drawRoundRect(0, 0, kBoxWidth, bandH, 16);
    // Covers the rounded lower corners, so that only the top of the band follows the box's
    // outline.
    band->graphics().drawRect(0, bandH - 16, kBoxWidth, 16);
    band->graphics().endFill();
    band->graphics().beginFill(_theme.divider);
    band->graphics().drawRect(0, bandH - 1, kBoxWidth, 1);
    band->graphics().endFill();
    body->addChild(band);
    body->addChild(t);
    y = bandH;
  } else {
    // With the padding added below, the content starts at 52, exactly where the close control ends
    // (12 + 40).
    y = 24;
  }
  y += pad;

  // Icon on the left, text beside it.
  auto iconPixels = DialogIcon::draw(_style, int(std::ceil(kIcon * _pixelsPerUnit)));
  auto icon = Bitmap::create(iconPixels, true);
  // The icon is drawn at the stage's pixel size to stay sharp, then scaled to 60 units: at 1.5
  // pixels a unit it is 90 pixels wide, scaled by 60 / 90.
  icon->setScale(kIcon / iconPixels->width());
  icon->setPosition(pad, y);
  body->addChild(icon);
  const double textX = pad + kIcon + 22;
  auto text = makeLabel(_text, kTextSize, _theme.onSurface, false, kBoxWidth - textX - pad,
                        TextFormat::Align::Left, _theme.font);
  double textH = text->height();
  // Text shorter than the icon is centred beside it: a height of 30 moves it down 15. Taller text
  // starts level with the icon's top.
  text->setPosition(textX - TextField::kGutter, y + std::max(0.0, std::round((kIcon - textH) / 2)));
  body->addChild(text);
  y += std::max(kIcon, textH) + pad;

  // Buttons right-aligned in the order given; the first is the default one.
  const double gap = 12;
  double rowW = 0;
  for (size_t i = 0; i < _labels.size(); ++i) {
    // A caption 80 wide gives a button of 128; one of 50 would give 98 and is raised to 110.
    double w = std::max(110.0, PanelButton::captionWidth(_labels[i], kButtonFont) + 48);
    auto b = PanelButton::create(_labels[i],
                                 i == 0 ? PanelButton::Kind::Filled : PanelButton::Kind::Outlined,
                                 _theme, kButtonHeight, kButtonFont, w);
    rowW += w + (i ? gap : 0);
    if (i == 0) b->setKeyRole(InteractiveObject::KeyRole::Default);
    _buttons.push_back(b);
  }
  // Two buttons of 110 make a row of 232, so the first starts at 560 - 28 - 232 = 300.
  double x = kBoxWidth - pad - rowW;
  for (size_t i = 0; i < _buttons.size(); ++i) {
    _buttons[i]->setPosition(x, y);
    x += _buttons[i]->buttonWidth() + gap;
    // Copied for the handler, which runs long after the loop; this index counts from 0.
    int index = int(i);
    _buttons[i]->addEventListener("click", [this, index](Event&) { finish(index); });
    body->addChild(_buttons[i]);
  }
  // Without buttons, the padding already added after the text serves as the bottom margin.
  if (!_buttons.empty()) y += kButtonHeight + pad;
  // Added last so that it lies above the title band.
  body->addChild(_closeControl);

  // Centred in the content, but never less than 16 from the top, so a box too tall for the screen
  // runs over at the bottom.
  _box = {std::round((CONTENT_WIDTH - kBoxWidth) / 2),
          std::round(std::max(16.0, (contentHeight() - y) / 2)), kBoxWidth, y};
  body->setPosition(_box.x, _box.y);
  drawRaisedSurface(body->graphics(), {0, 0, kBoxWidth, y}, 16, _theme.surface);
  content().addChild(body);
}

}  // namespace platform
