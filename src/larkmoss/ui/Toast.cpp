/*
 * Shows one message band at a time. Toast::show() removes the band still showing, puts a new one
 * on the stage, fades it in and sets a delayed call that starts _fadeOut(), whose completion takes
 * it off again. The stage keeps the toast alive; the record in shown(), the tweens and the timer
 * hold it weakly, so they do nothing once it is gone.
 */
#include "larkmoss/ui/Toast.h"

#include <algorithm>

#include "larkmoss/tools/ServiceOwner.h"
#include "platform/anim/Tween.h"

namespace larkmoss::ui {

namespace {

// Allocated once and never deleted, so no destructor runs for it at program exit.
std::weak_ptr<Toast>& shown() {
  // The one toast on show on the stage, whoever raised it: a new one takes its place.
  static auto* held = new std::weak_ptr<Toast>();
  return *held;
}

}  // namespace

Toast::Style& Toast::style() {
  return tools::ServiceOwner::current().configuration().section<Style>();
}

std::shared_ptr<Toast> Toast::current() {
  auto toast = shown().lock();
  // A toast that someone still holds but that has left the stage counts as none.
  return toast && toast->stage() ? toast : nullptr;
}

Toast::Toast(const std::string& pText) : _text(pText), _label(platform::TextField::create()) {
  const Style& look = style();
  platform::TextFormat format;
  format.font = look.font;
  format.size = look.fontSize;
  format.color = TEXT_COLOR;
  format.align = platform::TextFormat::Align::Center;
  _label->setDefaultTextFormat(format);
  _label->setWordWrap(true);
  _label->setWidth(520);
  _label->setAutoSize(platform::TextField::AutoSize::Center);
  _label->setText(pText);
  _label->setMouseEnabled(false);
  // Measured after the text is set. A text 300 wide gives a band of 356; above 504 the band stays
  // at 560, and the label wraps at 520.
  const double width = std::min(560.0, _label->textWidth() + 56);
  const double height = _label->height() + 24;
  graphics().beginFill(BAND_COLOR, 0.94);
  // Drawn around the origin, so setPosition() places the band's centre.
  graphics().drawRoundRect(-width / 2, -height / 2, width, height, 28);
  graphics().endFill();
  _label->setPosition(-_label->width() / 2, -_label->height() / 2);
  addChild(_label);
  setMouseEnabled(false);
  setMouseChildren(false);
}

void Toast::show(platform::Stage* pStage, const std::string& pText, double pYScale) {
  if (!pStage || pText.empty()) return;
  if (auto old = current()) {
    // This stops the fades but not the old toast's delayed call, which relies on its weak pointer.
    platform::Tween::killTweensOf(old.get());
    if (old->parent()) old->parent()->removeChild(old.get());
  }
  auto toast = std::make_shared<Toast>(pText);
  toast->setPosition(320, CENTRE_Y);
  toast->setScaleY(pYScale);
  toast->setAlpha(0);
  pStage->addChild(toast);
  shown() = toast;
  std::weak_ptr<Toast> weak = toast;
  platform::Tween::to(toast, FADE_SECONDS, {.alpha = 1});
  // Counted from now, fade-in included: 0.2 + 1.8 = 2 seconds, then 0.2 more to fade out.
  platform::Tween::delayedCall(FADE_SECONDS + SHOW_SECONDS, [weak] {
    if (auto t = weak.lock()) t->_fadeOut();
  });
}

void Toast::_fadeOut() {
  // A shared pointer in the completion would keep the toast alive for as long as the tween is
  // queued.
  std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
  platform::Tween::to(shared_from_this(), FADE_SECONDS, {.alpha = 0}, platform::Ease::QuadOut, 0,
                      [weak] {
                        auto t = weak.lock();
                        if (t && t->parent()) t->parent()->removeChild(t.get());
                      });
}

}  // namespace larkmoss::ui
