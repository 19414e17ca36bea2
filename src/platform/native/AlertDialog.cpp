#include "platform/native/AlertDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/native/DeviceProfile.h"

namespace platform {

namespace {
std::string& themeName() {
  static std::string t = "device:default:light";
  return t;
}
Stage*& surfaceStage() {
  static Stage* s = nullptr;
  return s;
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
    : title_(std::move(title)),
      message_(std::move(message)),
      options_(std::move(options)),
      callback_(std::move(callback)),
      theme_(NativeTheme::named(themeName())) {
  setDim(theme_.dim);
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
  return i >= 0 && i < int(buttons_.size()) ? buttons_[i] : nullptr;
}

void AlertDialog::finish(Outcome outcome, int option) {
  if (done_) return;
  done_ = true;
  auto keep = std::static_pointer_cast<AlertDialog>(shared_from_this());
  close();
  if (auto cb = std::move(callback_)) cb(outcome, option);
}

void AlertDialog::build() {
  buttons_.clear();
  const double innerW = kBoxWidth - 2 * kPadding;
  double y = kPadding;
  auto body = Sprite::create();
  if (!title_.empty()) {
    auto t = makeLabel(title_, kTitleSize, theme_.onSurface, true, innerW, TextFormat::Align::Left,
                       theme_.font);
    t->setPosition(kPadding - TextField::kGutter, y);
    body->addChild(t);
    y += t->height() + 14;
  }
  if (!message_.empty()) {
    auto m = makeLabel(message_, kMessageSize, theme_.secondaryText, false, innerW,
                       TextFormat::Align::Left, theme_.font);
    m->setPosition(kPadding - TextField::kGutter, y);
    body->addChild(m);
    y += m->height();
  }
  y += 28;

  // Buttons sit in a row at the bottom right; when the row does not fit they stack, the first
  // option on top.
  const double gap = 8, edge = 24;
  for (size_t i = 0; i < options_.size(); ++i) {
    uint32_t color = options_[i].style == STYLE_DESTRUCTIVE ? theme_.destructive : 0xFFFFFFFF;
    buttons_.push_back(PanelButton::create(options_[i].label, PanelButton::Kind::Text, theme_,
                                           kButtonHeight, kButtonFont, 0, color));
  }
  double rowW = 0;
  for (auto& b : buttons_) rowW += b->buttonWidth();
  rowW += gap * std::max<size_t>(buttons_.size(), 1) - gap;
  bool stacked = rowW > kBoxWidth - 2 * edge;
  if (stacked) {
    for (auto& b : buttons_) {
      b->setPosition(kBoxWidth - edge - b->buttonWidth(), y);
      y += kButtonHeight;
    }
  } else if (!buttons_.empty()) {
    // Last option at the right edge, the first furthest left, as native alerts read.
    double x = kBoxWidth - edge;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
      x -= (*it)->buttonWidth();
      (*it)->setPosition(x, y);
      x -= gap;
    }
    y += kButtonHeight;
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    int option = int(i) + 1;
    buttons_[i]->addEventListener("click",
                                  [this, option](Event&) { finish(Outcome::Closed, option); });
    body->addChild(buttons_[i]);
  }
  double boxH = y + (buttons_.empty() ? kPadding - 28 : 18);

  box_ = {std::round((CONTENT_WIDTH - kBoxWidth) / 2),
          std::round(std::max(24.0, (contentHeight() - boxH) / 2)), kBoxWidth, boxH};
  body->setPosition(box_.x, box_.y);
  drawRaisedSurface(body->graphics(), {0, 0, kBoxWidth, boxH}, 36, theme_.surface);
  content().addChild(body);
}

}  // namespace platform
