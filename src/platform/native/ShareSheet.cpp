/*
 * Shows a panel at the bottom of the screen that copies the shared text or link to the clipboard
 * and reports how it ended. share() creates and presents the sheet, and build() lays it out from
 * top to bottom. A click on a copy choice goes through copy(), which on success waits a moment
 * before calling finish(); Cancel, Escape and a tap on the cover call finish() at once. The flag
 * _copied stops a second copy, and _done lets only the first outcome through. The sheet must be
 * owned by a shared_ptr, because copy() and finish() call shared_from_this().
 */
#include "platform/native/ShareSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Tween.h"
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
  // Filling with the plate colour lets this second sheet hide the part of the first that it
  // overlaps.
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

// Builds a round button with a caption. Its three states share one geometry and differ only in the
// circle's colour, so nothing shifts on hover or press.
std::shared_ptr<SimpleButton> target(const std::string& label, bool link,
                                     const NativeTheme& theme) {
  auto state = [&](uint32_t circle) {
    auto s = Sprite::create();
    auto& g = s->graphics();
    // This nearly transparent fill spans the whole 128 by 140 cell, so the space around the circle
    // and the label belongs to the button's shape too.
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
    : _text(std::move(text)),
      _url(std::move(url)),
      _picture(std::move(picture)),
      _callback(std::move(callback)),
      _theme(NativeTheme::light()) {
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
  if (_url.empty()) return _text;
  if (_text.empty()) return _url;
  return _text + "\n" + _url;
}

void ShareSheet::copy(const std::string& text, SimpleButton& choice, bool link) {
  if (_copied || _done) return;
  if (!Clipboard::setText(text)) {
    finish(Outcome::Failed);
    return;
  }
  _copied = true;
  // The choice answers in place, then the sheet goes.
  auto copied = target(COPIED_LABEL, link, _theme);
  copied->setPosition(choice.x(), choice.y());
  copied->setMouseEnabled(false);
  if (choice.parent()) choice.parent()->addChild(copied);
  choice.setVisible(false);
  // The pending call holds a weak reference, so it does not keep a dismissed sheet alive, and it
  // touches the sheet only if that still exists. If the sheet was cancelled meanwhile, finish()
  // returns at its _done check.
  std::weak_ptr<DisplayObject> weak = shared_from_this();
  Tween::delayedCall(COPIED_SECONDS, [weak, this] {
    if (weak.lock()) finish(Outcome::Complete);
  });
}

void ShareSheet::finish(Outcome outcome) {
  if (_done) return;
  // Set before anything else runs, so a listener or callback that calls finish() again has no
  // effect.
  _done = true;
  // close() may drop the last other reference; this one keeps the object alive through the event
  // and the callback.
  auto keep = shared_from_this();
  close();
  Event e(outcomeName(outcome));
  dispatchEvent(e);
  if (auto cb = std::move(_callback)) cb(outcome);
}

void ShareSheet::build() {
  // Everything is placed in the body's own coordinates, with y as the running bottom edge; the
  // body gets its final position once the total height is known.
  auto body = Sprite::create();
  const double innerW = CONTENT_WIDTH - 2 * kMargin;
  double y = 0;

  auto grabber = std::make_shared<Shape>();
  grabber->graphics().beginFill(_theme.divider);
  grabber->graphics().drawRoundRect(CONTENT_WIDTH / 2 - 32, 16, 64, 8, 8);
  grabber->graphics().endFill();
  body->addChild(grabber);
  y = 44;

  // Preview: the picture on the left, the text and the link beside it.
  auto preview = Sprite::create();
  preview->setPosition(kMargin, y);
  double textX = 24;
  const double thumb = 112;
  // An empty picture is skipped, as the scale divides by its width and height.
  if (_picture && _picture->width() > 0 && _picture->height() > 0) {
    auto holder = Sprite::create();
    auto bm = Bitmap::create(_picture, true);
    // The larger ratio makes the picture cover the square. For 224 by 112 the ratios are 0.5 and
    // 1, so the scale is 1, x is -56, and the clip cuts 56 from each side.
    double s = std::max(thumb / _picture->width(), thumb / _picture->height());
    bm->setScale(s);
    bm->setPosition((thumb - _picture->width() * s) / 2, (thumb - _picture->height() * s) / 2);
    holder->addChild(bm);
    holder->setClipRect(Rectangle{0, 0, thumb, thumb});
    holder->setPosition(20, 20);
    preview->addChild(holder);
    textX = 20 + thumb + 22;
  }
  const double textW = innerW - textX - 20;
  auto text = TextField::create();
  TextFormat f;
  f.font = _theme.font;
  f.size = 23;
  f.color = _theme.onSurface;
  text->setDefaultTextFormat(f);
  text->setWordWrap(true);
  text->setWidth(textW);
  // At most three lines of the text show, the last ending in an ellipsis when it goes on; a
  // link in it breaks without inserted hyphens.
  text->setMaxLines(3);
  text->setHyphenate(false);
  text->setText(_text);
  // Measured only after the width, wrapping, line limit and text are set, since the height depends
  // on them.
  text->setHeight(text->textHeight() + 4);
  text->setMouseEnabled(false);
  double previewH = 20;
  text->setPosition(textX - TextField::kGutter, previewH);
  preview->addChild(text);
  previewH += text->height();
  if (!_url.empty()) {
    auto link = makeLabel(_url, 19, _theme.accent, false, 0, TextFormat::Align::Left, _theme.font);
    link->setAutoSize(TextField::AutoSize::None);
    link->setMaxLines(1);
    link->setWidth(textW);
    link->setHeight(28);
    link->setPosition(textX - TextField::kGutter, previewH + 4);
    preview->addChild(link);
    previewH += 34;
  }
  // With a picture the plate is at least 152 high, 20 above and below the thumbnail; longer text
  // makes it taller.
  previewH = std::max(previewH + 20, _picture ? thumb + 40 : 0.0);
  preview->graphics().beginFill(0xF4F1F8);
  preview->graphics().drawRoundRect(0, 0, innerW, previewH, 24);
  preview->graphics().endFill();
  body->addChild(preview);
  y += previewH + 28;

  // The ways to share on this device.
  _copy = target("Copy", false, _theme);
  _copy->setPosition(kMargin, y);
  _copy->addEventListener("click", [this](Event&) { copy(sharedText(), *_copy, false); });
  body->addChild(_copy);
  // Stays null without a link, which copyLinkChoice() promises its callers.
  _copyLink = nullptr;
  if (!_url.empty()) {
    _copyLink = target("Copy link", true, _theme);
    _copyLink->setPosition(kMargin + 140, y);
    _copyLink->addEventListener("click", [this](Event&) { copy(_url, *_copyLink, true); });
    body->addChild(_copyLink);
  }
  y += kTarget + 52 + 20;

  auto line = std::make_shared<Shape>();
  line->graphics().beginFill(_theme.divider);
  line->graphics().drawRect(0, y, CONTENT_WIDTH, 1);
  line->graphics().endFill();
  body->addChild(line);
  y += 20;
  _cancel = PanelButton::create("Cancel", PanelButton::Kind::Outlined, _theme, 76, 26, innerW);
  _cancel->setPosition(kMargin, y);
  _cancel->addEventListener("click", [this](Event&) { finish(Outcome::Cancelled); });
  body->addChild(_cancel);
  y += 76 + 36;

  // The sheet's bottom edge meets the bottom of the content: with a content height of 1280 and y
  // at 460, it starts at 820.
  _sheet = {0, contentHeight() - y, CONTENT_WIDTH, y};
  body->setPosition(0, _sheet.y);
  // Rounded at the top only: the lower corners run off the bottom of the screen.
  drawRaisedSurface(body->graphics(), {0, 0, CONTENT_WIDTH, y + 60}, 40, _theme.surface);
  content().addChild(body);
}

}  // namespace platform
