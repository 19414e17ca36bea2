#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/KeyboardFocus.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

using namespace platform;

namespace {

struct Board {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<std::string> clicks;

  std::shared_ptr<SimpleButton> button(const std::string& name, double x, double y, double w = 100,
                                       double h = 40) {
    auto face = std::make_shared<Shape>();
    face->graphics().beginFill(0xFFFFFF);
    face->graphics().drawRect(0, 0, w, h);
    auto b = SimpleButton::create();
    b->setUpState(face);
    b->setHitTestState(face);
    b->setName(name);
    b->setPosition(x, y);
    b->addEventListener(MouseEvent::CLICK, [this, name](Event&) { clicks.push_back(name); });
    stage->addChild(b);
    return b;
  }
  bool key(uint32_t code, bool shift = false) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, code);
    e.shiftKey = shift;
    return stage->keyboardFocus().keyDown(e);
  }
  std::string focused() const {
    auto f = stage->keyboardFocus().focused();
    return f ? f->name() : "";
  }
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (auto& c : stage->keyboardFocus().candidates()) names.push_back(c->name());
    return names;
  }
};

}  // namespace

// Reading order is rows from the top, each from the left; a button slightly lower in the same
// row still reads after the one on its left.
TEST(KeyboardFocus, TabFollowsReadingOrderAndWrapsBothWays) {
  Board b;
  b.button("right", 400, 100);
  b.button("left", 50, 104);
  b.button("bottom", 50, 800);
  b.button("top", 250, 10);
  EXPECT_EQ(b.order(), (std::vector<std::string>{"top", "left", "right", "bottom"}));
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) b.key(KeyboardEvent::TAB), seen.push_back(b.focused());
  EXPECT_EQ(seen, (std::vector<std::string>{"top", "left", "right", "bottom", "top"}));
  b.key(KeyboardEvent::TAB, true);
  EXPECT_EQ(b.focused(), "bottom");
  // Arrows go to the nearest one that way.
  b.key(KeyboardEvent::UP);
  EXPECT_EQ(b.focused(), "left");
  b.key(KeyboardEvent::RIGHT);
  EXPECT_EQ(b.focused(), "right");
  b.key(KeyboardEvent::UP);
  EXPECT_EQ(b.focused(), "top");
}

// What a tap could not reach is left out: hidden, disabled, off the screen, or under a cover.
TEST(KeyboardFocus, OnlyWhatATapWouldReachTakesTheFocus) {
  Board b;
  b.button("shown", 50, 50);
  b.button("hidden", 50, 150)->setVisible(false);
  b.button("disabled", 50, 250)->setEnabled(false);
  b.button("offscreen", 900, 50);
  auto under = b.button("under", 50, 600);
  EXPECT_EQ(b.order(), (std::vector<std::string>{"shown", "under"}));
  // A modal cover over the lower half, with a button of its own.
  auto cover = Sprite::create();
  cover->graphics().beginFill(0x000000, 0.5);
  cover->graphics().drawRect(0, 480, 640, 480);
  b.stage->addChild(cover);
  b.button("dialog", 300, 700);
  EXPECT_EQ(b.order(), (std::vector<std::string>{"shown", "dialog"}));
}

// Enter and Space press the focused button as a tap does; Enter presses the default button and
// Escape the cancel button when the focus is elsewhere; the ring shows only once a key moved the
// focus and hides when the pointer is used.
TEST(KeyboardFocus, KeysPressButtonsAndTheRingFollowsTheKeyboard) {
  Board b;
  auto ok = b.button("ok", 50, 50);
  auto cancel = b.button("cancel", 250, 50);
  ok->setKeyRole(InteractiveObject::KeyRole::Default);
  cancel->setKeyRole(InteractiveObject::KeyRole::Cancel);
  EXPECT_FALSE(b.stage->keyboardFocus().ringShown());
  EXPECT_TRUE(b.key(KeyboardEvent::ENTER));
  EXPECT_TRUE(b.key(KeyboardEvent::ESCAPE));
  EXPECT_EQ(b.clicks, (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_FALSE(b.stage->keyboardFocus().ringShown());
  // Space alone presses only what has the focus.
  EXPECT_FALSE(b.key(KeyboardEvent::SPACE));

  b.key(KeyboardEvent::TAB);
  b.key(KeyboardEvent::TAB);
  ASSERT_TRUE(b.stage->keyboardFocus().ringShown());
  Rectangle ring = b.stage->keyboardFocus().ringBounds();
  EXPECT_TRUE(ring.contains(260, 60) && !ring.contains(60, 60));
  b.clicks.clear();
  b.key(KeyboardEvent::SPACE);
  b.key(KeyboardEvent::ENTER);
  EXPECT_EQ(b.clicks, (std::vector<std::string>{"cancel", "cancel"}));
  // Pressing by key keeps the ring; the pointer hides it, the next key brings it back.
  EXPECT_TRUE(b.stage->keyboardFocus().ringShown());
  b.stage->pointerDown(5, 900);
  b.stage->pointerUp(5, 900);
  EXPECT_FALSE(b.stage->keyboardFocus().ringShown());
  b.key(KeyboardEvent::TAB, true);
  EXPECT_EQ(b.focused(), "ok");
  EXPECT_TRUE(b.stage->keyboardFocus().ringShown());
  // The ring is drawn on top and never takes a tap meant for what is under it.
  EXPECT_EQ(b.stage->getChildAt(b.stage->numChildren() - 1)->name(), "keyboardFocusRing");
  EXPECT_EQ(b.stage->hitTarget(52, 45), b.stage.get());
  EXPECT_EQ(b.stage->hitTarget(60, 60), ok.get());
}
