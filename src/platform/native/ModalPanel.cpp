#include "platform/native/ModalPanel.h"

#include <algorithm>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"

namespace platform {

namespace {
std::vector<ModalPanel*>& openPanels() {
  static std::vector<ModalPanel*> v;
  return v;
}
// Above every listener of the application: a modal panel sees its keys first.
constexpr int kKeyPriority = 1 << 20;
}  // namespace

ModalPanel::ModalPanel() : cover_(Sprite::create()), content_(Sprite::create()) {
  addChild(cover_);
  addChild(content_);
  cover_->addEventListener(MouseEvent::CLICK, [this](Event& e) {
    if (e.target() == cover_.get()) onCoverTap();
  });
}

ModalPanel::~ModalPanel() {
  std::erase(openPanels(), this);
  if (keyListener_) NativeApplication::instance().removeEventListener(keyListener_);
}

int ModalPanel::openCount() {
  return int(openPanels().size());
}

void ModalPanel::closeAllPanels() {
  auto panels = openPanels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) (*it)->close();
}

void ModalPanel::present(Stage& stage) {
  if (open_ && stage_ != &stage) close();
  stage_ = &stage;
  stage.addChild(shared_from_this());
  if (!open_) {
    open_ = true;
    openPanels().push_back(this);
    keyListener_ = NativeApplication::instance().addEventListener(
        KeyboardEvent::KEY_DOWN,
        [this](Event& e) {
          if (openPanels().empty() || openPanels().back() != this) return;
          auto& k = static_cast<KeyboardEvent&>(e);
          // Keys do not reach the screens below a modal panel.
          e.preventDefault();
          e.stopImmediatePropagation();
          if (k.keyCode == KeyboardEvent::ESCAPE || k.keyCode == KeyboardEvent::BACK) onEscape();
        },
        false, kKeyPriority);
    resizeListener_ = stage.addEventListener(Event::RESIZE, [this](Event&) { layoutToStage(); });
  }
  layoutToStage();
}

void ModalPanel::close() {
  if (!open_) return;
  auto keep = weak_from_this().lock();  // the stage may hold the last reference
  open_ = false;
  std::erase(openPanels(), this);
  NativeApplication::instance().removeEventListener(keyListener_);
  keyListener_ = 0;
  if (stage_) stage_->removeEventListener(resizeListener_);
  resizeListener_ = 0;
  if (parent()) parent()->removeChild(this);
  stage_ = nullptr;
}

void ModalPanel::layoutToStage() {
  if (!stage_) return;
  double sx = double(stage_->stageWidth()) / stage_->designWidth();
  double sy = double(stage_->stageHeight()) / stage_->designHeight();
  double k = sy > 0 ? sx / sy : 1;
  // Content units are square on screen: 640 across, as tall as the screen's proportions say.
  content_->setScaleY(k);
  contentHeight_ = stage_->designHeight() / k;
  cover_->graphics().clear();
  cover_->graphics().beginFill(0x000000, dim_);
  cover_->graphics().drawRect(0, 0, stage_->designWidth(), stage_->designHeight());
  cover_->graphics().endFill();
  content_->removeChildren();
  content_->graphics().clear();
  build();
}

void ModalPanel::drawRaisedSurface(Graphics& g, const Rectangle& r, double radius, uint32_t color) {
  g.lineStyle(0);
  for (int i = 4; i >= 1; --i) {
    double grow = i * 2.5;
    g.beginFill(0x000000, 0.045);
    g.drawRoundRect(r.x - grow, r.y - grow + i * 2.0, r.width + 2 * grow, r.height + 2 * grow,
                    radius + grow);
    g.endFill();
  }
  g.beginFill(color);
  g.drawRoundRect(r.x, r.y, r.width, r.height, radius);
  g.endFill();
}

TextFieldPtr ModalPanel::makeLabel(const std::string& text, double size, uint32_t color, bool bold,
                                   double width, TextFormat::Align align, const std::string& font) {
  auto t = TextField::create();
  TextFormat f;
  f.font = font;
  f.size = size;
  f.color = color;
  f.bold = bold;
  f.align = align;
  t->setDefaultTextFormat(f);
  t->setMouseEnabled(false);
  if (width > 0) {
    t->setWordWrap(true);
    t->setWidth(width);
  }
  t->setAutoSize(align == TextFormat::Align::Center && width <= 0 ? TextField::AutoSize::Center
                                                                  : TextField::AutoSize::Left);
  t->setText(text);
  return t;
}

}  // namespace platform
