/*
 * Keeps the open modal panels as a stack in NativeState, where the last entry is the topmost and
 * the only one that acts on keys. Presenting a panel adds it to the stage, registers its key and
 * resize listeners and lays it out; closing takes all of that back. Each layout redraws the cover,
 * empties the content layer and calls the subclass's build, so content objects do not outlive a
 * resize and lasting state belongs in the subclass.
 */
#include "platform/native/ModalPanel.h"

#include <algorithm>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/native/NativeState.h"

namespace platform {

namespace {
std::vector<ModalPanel*>& openPanels() {
  return NativeState::current().modalPanels;
}
// Above every listener of the application: a modal panel sees its keys first.
constexpr int kKeyPriority = 1 << 20;
}  // namespace

// The cover is added first, so the content lies above it.
ModalPanel::ModalPanel() : _cover(Sprite::create()), _content(Sprite::create()) {
  addChild(_cover);
  addChild(_content);
  _cover->addEventListener(MouseEvent::CLICK, [this](Event& e) {
    // A click that did not land on the cover itself is not a cover tap.
    if (e.target() == _cover.get()) onCoverTap();
  });
}

ModalPanel::~ModalPanel() {
  // The list and the key listener hold plain pointers to the panel, so both let go of it even if
  // it was never closed.
  std::erase(openPanels(), this);
  if (_keyListener) NativeApplication::instance().removeEventListener(_keyListener);
}

int ModalPanel::openCount() {
  return int(openPanels().size());
}

void ModalPanel::closeAllPanels() {
  // A copy, because close erases from the list being walked.
  auto panels = openPanels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) (*it)->close();
}

void ModalPanel::present(Stage& stage) {
  // Closing first takes the listeners off the old stage; the panel then opens anew on the other
  // one.
  if (_open && _stage != &stage) close();
  _stage = &stage;
  stage.addChild(shared_from_this());
  if (!_open) {
    _open = true;
    openPanels().push_back(this);
    _keyListener = NativeApplication::instance().addEventListener(
        KeyboardEvent::KEY_DOWN,
        [this](Event& e) {
          // Each open panel has such a listener. The topmost stops the event before its own
          // onEscape can close it, so one Escape does not go on to close the panel below.
          if (openPanels().empty() || openPanels().back() != this) return;
          auto& k = static_cast<KeyboardEvent&>(e);
          // Keys do not reach the screens below a modal panel; the keyboard focus still moves
          // between its own buttons.
          e.stopImmediatePropagation();
          if (k.keyCode == KeyboardEvent::ESCAPE || k.keyCode == KeyboardEvent::BACK) {
            e.preventDefault();
            onEscape();
          } else if (k.keyCode != KeyboardEvent::TAB && k.keyCode != KeyboardEvent::ENTER &&
                     k.keyCode != KeyboardEvent::SPACE && k.keyCode != KeyboardEvent::LEFT &&
                     k.keyCode != KeyboardEvent::RIGHT && k.keyCode != KeyboardEvent::UP &&
                     k.keyCode != KeyboardEvent::DOWN) {
            e.preventDefault();
          }
        },
        false, kKeyPriority);
    _resizeListener = stage.addEventListener(Event::RESIZE, [this](Event&) { layoutToStage(); });
  }
  // Also runs for a panel already open, whose content is then built again.
  layoutToStage();
}

void ModalPanel::close() {
  if (!_open) return;
  auto keep = weak_from_this().lock();  // the stage may hold the last reference
  _open = false;
  std::erase(openPanels(), this);
  NativeApplication::instance().removeEventListener(_keyListener);
  _keyListener = 0;
  if (_stage) _stage->removeEventListener(_resizeListener);
  _resizeListener = 0;
  if (parent()) parent()->removeChild(this);
  _stage = nullptr;
}

void ModalPanel::layoutToStage() {
  if (!_stage) return;
  double sx = double(_stage->stageWidth()) / _stage->designWidth();
  double sy = double(_stage->stageHeight()) / _stage->designHeight();
  // For 1280 x 960 pixels over a 640 x 960 design, sx is 2, sy is 1 and k is 2. A content unit is
  // then 2 pixels both ways, and the content is 960 / 2 = 480 units high.
  double k = sy > 0 ? sx / sy : 1;
  // Content units are square on screen: 640 across, as tall as the screen's proportions say.
  _content->setScaleY(k);
  _contentHeight = _stage->designHeight() / k;
  _cover->graphics().clear();
  _cover->graphics().beginFill(0x000000, _dim);
  _cover->graphics().drawRect(0, 0, _stage->designWidth(), _stage->designHeight());
  _cover->graphics().endFill();
  _content->removeChildren();
  _content->graphics().clear();
  build();
}

void ModalPanel::drawRaisedSurface(Graphics& g, const Rectangle& r, double radius, uint32_t color) {
  g.lineStyle(0);
  // Four faint shapes, largest first, overlap into a shadow that is darkest near the surface. Each
  // sits lower the larger it is: for i = 4 it reaches 2 units above the surface and 18 below.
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
  // A label on top of a control must not catch the press meant for it.
  t->setMouseEnabled(false);
  // Dialogs show web addresses and e-mail addresses: a line broken inside one adds nothing.
  t->setHyphenate(false);
  if (width > 0) {
    t->setWordWrap(true);
    t->setWidth(width);
  }
  t->setAutoSize(align == TextFormat::Align::Center && width <= 0 ? TextField::AutoSize::Center
                                                                  : TextField::AutoSize::Left);
  // Set last, when format, wrapping and auto-size are already in place.
  t->setText(text);
  return t;
}

}  // namespace platform
