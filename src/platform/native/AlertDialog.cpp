/*
 * Lays out a modal box from a title, a message and a list of options, and reports a single answer
 * through a callback. The theme is resolved at construction, while labels, buttons and the box's
 * size are worked out in build. Button clicks, Escape, a tap on the cover and dismiss all lead to
 * finish, which closes the panel before it calls back. The default theme name and the default
 * stage are kept in the current NativeState, not in the dialogs.
 */
#include "platform/native/AlertDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/NativeState.h"

namespace platform {

namespace {
std::string& themeName() {
  return NativeState::current().alertTheme;
}
Stage*& surfaceStage() {
  return NativeState::current().alertSurface;
}

constexpr double kBoxWidth = 560;
constexpr double kPadding = 44;
constexpr double kTitleSize = 36;
constexpr double kMessageSize = 28;
constexpr double kButtonHeight = 72;
constexpr double kButtonFont = 28;
}  // namespace

AlertDialog::AlertDialog(std::string title, std::string message, std::vector<Option> options,
                         Callback callback)
    : _title(std::move(title)),
      _message(std::move(message)),
      _options(std::move(options)),
      _callback(std::move(callback)),
      _theme(NativeTheme::named(themeName())) {
  setDim(_theme.dim);
}

bool AlertDialog::isSupported() {
  return DeviceProfile::current().services.dialogs;
}
void AlertDialog::setDefaultTheme(const std::string& name) {
  themeName() = name;
}
const std::string& AlertDialog::defaultTheme() {
  return themeName();
}
void AlertDialog::setSurface(Stage* stage) {
  surfaceStage() = stage;
}
Stage* AlertDialog::surface() {
  return surfaceStage();
}

bool AlertDialog::show() {
  if (!surfaceStage()) return false;
  present(*surfaceStage());
  return true;
}

void AlertDialog::dismiss() {
  finish(Outcome::Cancelled, 0);
}

std::shared_ptr<PanelButton> AlertDialog::button(int i) const {
  return i >= 0 && i < int(_buttons.size()) ? _buttons[i] : nullptr;
}

// The first answer wins: later calls return at once, so a second click or a dismissal during
// closing reports nothing.
void AlertDialog::finish(Outcome outcome, int option) {
  if (_done) return;
  _done = true;
  // Closing may release the last outside reference, so this one keeps the members valid until the
  // callback has returned.
  auto keep = std::static_pointer_cast<AlertDialog>(shared_from_this());
  close();
  // Moved to a local, so whatever the callback captured is released when this call ends, even if
  // the dialog lives on.
  if (auto cb = std::move(_callback)) cb(outcome, option);
}

void AlertDialog::build() {
  _buttons.clear();
  const double innerW = kBoxWidth - 2 * kPadding;
  double y = kPadding;
  auto body = Sprite::create();
  if (!_title.empty()) {
    auto t = makeLabel(_title, kTitleSize, _theme.onSurface, true, innerW, TextFormat::Align::Left,
                       _theme.font);
    // Shifted left by the field's gutter so that the letters, not the field's edge, line up with
    // the padding.
    t->setPosition(kPadding - TextField::kGutter, y);
    body->addChild(t);
    y += t->height() + 14;
  }
  if (!_message.empty()) {
    auto m = makeLabel(_message, kMessageSize, _theme.secondaryText, false, innerW,
                       TextFormat::Align::Left, _theme.font);
    m->setPosition(kPadding - TextField::kGutter, y);
    body->addChild(m);
    y += m->height();
  }
  y += 28;

  // Buttons sit in a row at the bottom right; when the row does not fit they stack, the first
  // option on top.
  const double gap = 8, edge = 24;
  for (size_t i = 0; i < _options.size(); ++i) {
    uint32_t color = _options[i].style == STYLE_DESTRUCTIVE ? _theme.destructive : 0xFFFFFFFF;
    _buttons.push_back(PanelButton::create(_options[i].label, PanelButton::Kind::Text, _theme,
                                           kButtonHeight, kButtonFont, 0, color));
  }
  double rowW = 0;
  for (auto& b : _buttons) rowW += b->buttonWidth();
  // There is one gap fewer than buttons: three give 8 * 3 - 8 = 16. The minimum of 1 makes an
  // empty row 0 wide instead of -8.
  rowW += gap * std::max<size_t>(_buttons.size(), 1) - gap;
  bool stacked = rowW > kBoxWidth - 2 * edge;
  if (stacked) {
    for (auto& b : _buttons) {
      b->setPosition(kBoxWidth - edge - b->buttonWidth(), y);
      y += kButtonHeight;
    }
  } else if (!_buttons.empty()) {
    // Last option at the right edge, the first furthest left, as native alerts read.
    double x = kBoxWidth - edge;
    // Placed from the right edge leftwards, hence the reverse order; x is each button's left side
    // once its width is taken off.
    for (auto it = _buttons.rbegin(); it != _buttons.rend(); ++it) {
      x -= (*it)->buttonWidth();
      (*it)->setPosition(x, y);
      x -= gap;
    }
    y += kButtonHeight;
  }
  // Enter answers with the first plain option.
  for (size_t i = 0; i < _buttons.size(); ++i)
    if (_options[i].style == STYLE_DEFAULT) {
      _buttons[i]->setKeyRole(InteractiveObject::KeyRole::Default);
      break;
    }
  for (size_t i = 0; i < _buttons.size(); ++i) {
    // Numbered from 1, because 0 is what a cancelled dialog reports.
    int option = int(i) + 1;
    // Captures the plain pointer: the dialog owns its buttons, so a shared one would form a cycle.
    _buttons[i]->addEventListener("click",
                                  [this, option](Event&) { finish(Outcome::Closed, option); });
    body->addChild(_buttons[i]);
  }
  // Without buttons the 28 already added counts towards the bottom padding: 28 + 16 = 44, the same
  // as at the top.
  double boxH = y + (_buttons.empty() ? kPadding - 28 : 18);

  _box = {std::round((CONTENT_WIDTH - kBoxWidth) / 2),
          std::round(std::max(24.0, (contentHeight() - boxH) / 2)), kBoxWidth, boxH};
  body->setPosition(_box.x, _box.y);
  drawRaisedSurface(body->graphics(), {0, 0, kBoxWidth, boxH}, 36, _theme.surface);
  content().addChild(body);
}

}  // namespace platform
