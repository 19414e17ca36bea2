#include "platform/native/ShareSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/native/Clipboard.h"
#include "platform/native/DeviceProfile.h"

namespace platform {

namespace {

constexpr double kMargin = 32;
constexpr double kTarget = 88;

// The copy glyph: two overlapping sheets.
void drawCopyGlyph(Graphics& g, double cx, double cy, uint32_t ink, uint32_t plate) {
  g.lineStyle(3.5, ink);
  g.beginFill(plate);
  g.drawRoundRect(cx - 13, cy - 17, 24, 28, 6);
  g.endFill();
  g.beginFill(plate);
  g.drawRoundRect(cx - 6, cy - 9, 24, 28, 6);
  g.endFill();
  g.lineStyle(0);
}

// The link glyph: two interlocked rings.
void drawLinkGlyph(Graphics& g, double cx, double cy, uint32_t ink, uint32_t plate) {
  g.lineStyle(4, ink);
  g.drawRoundRect(cx - 22, cy - 8, 26, 16, 16);
  g.drawRoundRect(cx - 4, cy - 8, 26, 16, 16);
  g.lineStyle(0);
}

std::shared_ptr<SimpleButton> target(const std::string& label, bool link,
                                     const NativeTheme& theme) {
  auto state = [&](uint32_t circle) {
    auto s = Sprite::create();
    auto& g = s->graphics();
    g.beginFill(theme.surface, 0.01);
    g.drawRect(0, 0, 128, kTarget + 52);
    g.endFill();
    g.beginFill(circle);
    g.drawCircle(64, kTarget / 2, kTarget / 2);
    g.endFill();
    auto glyph = std::make_shared<Shape>();
    if (link)
      drawLinkGlyph(glyph->graphics(), 64, kTarget / 2, theme.accent, circle);
    else
      drawCopyGlyph(glyph->graphics(), 64, kTarget / 2, theme.accent, circle);
    s->addChild(glyph);
    auto t = TextField::create();
    TextFormat f;
    f.font = theme.font;
    f.size = 22;
    f.color = theme.onSurface;
    f.align = TextFormat::Align::Center;
    t->setDefaultTextFormat(f);
    t->setWidth(128);
    t->setHeight(34);
    t->setMouseEnabled(false);
    t->setText(label);
    t->setY(kTarget + 10);
    s->addChild(t);
    return s;
  };
  auto b = SimpleButton::create();
  b->setUpState(state(0xEDE7F6));
  b->setOverState(state(0xE2D9F2));
  b->setDownState(state(0xD3C6EC));
  return b;
}

}  // namespace

const char* ShareSheet::outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Complete:
      return COMPLETE;
    case Outcome::Cancelled:
      return CANCELLED;
    case Outcome::Failed:
      return FAILED;
  }
  return FAILED;
}

ShareSheet::ShareSheet(std::string text, std::shared_ptr<BitmapData> picture, std::string url,
                       Callback callback)
    : text_(std::move(text)),
      url_(std::move(url)),
      picture_(std::move(picture)),
      callback_(std::move(callback)),
      theme_(NativeTheme::light()) {
  setDim(0.4);
}

bool ShareSheet::isSupported() {
  const auto& s = DeviceProfile::current().services;
  return s.shareSheet && s.shareWorks;
}

std::shared_ptr<ShareSheet> ShareSheet::share(Stage& stage, std::string text,
                                              std::shared_ptr<BitmapData> picture, std::string url,
                                              Callback callback) {
  auto sheet = std::make_shared<ShareSheet>(std::move(text), std::move(picture), std::move(url),
                                            std::move(callback));
  sheet->present(stage);
  return sheet;
}

std::string ShareSheet::sharedText() const {
  if (url_.empty()) return text_;
  if (text_.empty()) return url_;
  return text_ + "\n" + url_;
}

void ShareSheet::copy(const std::string& text) {
  finish(Clipboard::setText(text) ? Outcome::Complete : Outcome::Failed);
}

void ShareSheet::finish(Outcome outcome) {
  if (done_) return;
  done_ = true;
  auto keep = shared_from_this();
  close();
  Event e(outcomeName(outcome));
  dispatchEvent(e);
  if (auto cb = std::move(callback_)) cb(outcome);
}

void ShareSheet::build() {
  auto body = Sprite::create();
  const double innerW = CONTENT_WIDTH - 2 * kMargin;
  double y = 0;

  auto grabber = std::make_shared<Shape>();
  grabber->graphics().beginFill(theme_.divider);
  grabber->graphics().drawRoundRect(CONTENT_WIDTH / 2 - 32, 16, 64, 8, 8);
  grabber->graphics().endFill();
  body->addChild(grabber);
  y = 44;

  // Preview: the picture on the left, the text and the link beside it.
  auto preview = Sprite::create();
  preview->setPosition(kMargin, y);
  double textX = 24;
  const double thumb = 112;
  if (picture_ && picture_->width() > 0 && picture_->height() > 0) {
    auto holder = Sprite::create();
    auto bm = Bitmap::create(picture_, true);
    double s = std::max(thumb / picture_->width(), thumb / picture_->height());
    bm->setScale(s);
    bm->setPosition((thumb - picture_->width() * s) / 2, (thumb - picture_->height() * s) / 2);
    holder->addChild(bm);
    holder->setClipRect(Rectangle{0, 0, thumb, thumb});
    holder->setPosition(20, 20);
    preview->addChild(holder);
    textX = 20 + thumb + 22;
  }
  const double textW = innerW - textX - 20;
  auto text = TextField::create();
  TextFormat f;
  f.font = theme_.font;
  f.size = 23;
  f.color = theme_.onSurface;
  text->setDefaultTextFormat(f);
  text->setWordWrap(true);
  text->setWidth(textW);
  text->setText(text_);
  // At most three lines of the text show.
  double lineH = text->numLines() > 0 ? text->getLineMetrics(0).height : 26;
  text->setHeight(std::min(text->textHeight(), lineH * 3) + 4);
  text->setMouseEnabled(false);
  double previewH = 20;
  text->setPosition(textX - TextField::kGutter, previewH);
  preview->addChild(text);
  previewH += text->height();
  if (!url_.empty()) {
    auto link = makeLabel(url_, 19, theme_.accent, false, 0, TextFormat::Align::Left, theme_.font);
    link->setAutoSize(TextField::AutoSize::None);
    link->setWidth(textW);
    link->setHeight(28);
    link->setPosition(textX - TextField::kGutter, previewH + 4);
    preview->addChild(link);
    previewH += 34;
  }
  previewH = std::max(previewH + 20, picture_ ? thumb + 40 : 0.0);
  preview->graphics().beginFill(0xF4F1F8);
  preview->graphics().drawRoundRect(0, 0, innerW, previewH, 24);
  preview->graphics().endFill();
  body->addChild(preview);
  y += previewH + 28;

  // The ways to share on this device.
  copy_ = target("Copy", false, theme_);
  copy_->setPosition(kMargin, y);
  copy_->addEventListener("click", [this](Event&) { copy(sharedText()); });
  body->addChild(copy_);
  copyLink_ = nullptr;
  if (!url_.empty()) {
    copyLink_ = target("Copy link", true, theme_);
    copyLink_->setPosition(kMargin + 140, y);
    copyLink_->addEventListener("click", [this](Event&) { copy(url_); });
    body->addChild(copyLink_);
  }
  y += kTarget + 52 + 20;

  auto line = std::make_shared<Shape>();
  line->graphics().beginFill(theme_.divider);
  line->graphics().drawRect(0, y, CONTENT_WIDTH, 1);
  line->graphics().endFill();
  body->addChild(line);
  y += 20;
  cancel_ = PanelButton::create("Cancel", PanelButton::Kind::Outlined, theme_, 76, 26, innerW);
  cancel_->setPosition(kMargin, y);
  cancel_->addEventListener("click", [this](Event&) { finish(Outcome::Cancelled); });
  body->addChild(cancel_);
  y += 76 + 36;

  sheet_ = {0, contentHeight() - y, CONTENT_WIDTH, y};
  body->setPosition(0, sheet_.y);
  // Rounded at the top only: the lower corners run off the bottom of the screen.
  drawRaisedSurface(body->graphics(), {0, 0, CONTENT_WIDTH, y + 60}, 40, theme_.surface);
  content().addChild(body);
}

}  // namespace platform
