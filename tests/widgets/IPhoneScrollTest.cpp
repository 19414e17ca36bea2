#include <gtest/gtest.h>

#include <memory>

#include "larkmoss/ui/IPhoneScroll.h"
#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"

using larkmoss::ui::IPhoneScroll;
using namespace platform;

namespace {

// A 400-unit-wide content whose top rests at y = 100, in a zone 500 units high.
constexpr double kTop = 100;
constexpr double kZone = 500;

struct ScrollTest : testing::Test {
  HeadlessHost host;
  SpritePtr content;
  std::shared_ptr<IPhoneScroll> scroller;

  void SetUp() override { Tween::reset(); }
  void TearDown() override { Tween::reset(); }

  void build(double contentHeight) {
    drop();
    content = Sprite::create();
    content->graphics().beginFill(0xFFFFFF);
    content->graphics().drawRect(0, 0, 400, contentHeight);
    content->setPosition(100, kTop);
    scroller = std::make_shared<IPhoneScroll>(content, &host.stage(), kZone);
    host.stage().addChild(scroller);
    scroller->start();
  }
  void drop() {
    if (scroller) host.stage().removeChild(scroller.get());
    scroller.reset();
  }
  double offset() const { return content->y() - kTop; }
  void press(double x, double y) {
    host.pointerDown(x, y);
    host.step();
  }
  void moveTo(double x, double y) {
    host.pointerMove(x, y);
    host.step();
  }
  void release(double x, double y) {
    host.pointerUp(x, y);
    host.step();
  }
  // Drags vertically by dy in `steps` frames, holds until the speed has died away, releases.
  void dragAndHold(double dy, int steps = 5) {
    press(200, 300);
    for (int i = 1; i <= steps; ++i) moveTo(200, 300 + dy * i / steps);
    host.advanceFrames(60);
    release(200, 300 + dy);
  }
};

}  // namespace

TEST_F(ScrollTest, ContentNoTallerThanTheZoneSpringsBackToItsTop) {
  struct Case {
    const char* name;
    double dy;
    double updatedHeight;  // 0: keep the measured 300
    double expectedOffset;
  };
  for (const Case& c : {Case{"pulled down", 80, 0, 0}, Case{"pushed up", -80, 0, 0},
                        Case{"made taller, pushed up", -200, 2000, -200}}) {
    SCOPED_TRACE(c.name);
    build(300);
    if (c.updatedHeight) scroller->updateContentHeight(c.updatedHeight);
    dragAndHold(c.dy);
    host.advanceFrames(120);
    // Whole-unit positions leave a spring-back a unit or two short; stop puts it exactly.
    EXPECT_NEAR(offset(), c.expectedOffset, 2);
    scroller->stop();
    EXPECT_EQ(offset(), c.expectedOffset);
  }
}

TEST_F(ScrollTest, SpringBackFromPastTheTopGoesByFifthsInWholeUnitsAndStopsTwoShort) {
  build(2000);
  press(200, 300);
  for (int i = 1; i <= 5; ++i) moveTo(200, 300 + 20 * i);
  host.advanceFrames(60);
  // The content followed the finger exactly, with no resistance past the top.
  ASSERT_EQ(offset(), 100);
  host.pointerUp(200, 400);
  std::vector<double> seen;
  for (int i = 0; i < 18; ++i) {
    host.step();
    seen.push_back(offset());
  }
  EXPECT_EQ(seen,
            (std::vector<double>{80, 64, 51, 41, 33, 26, 21, 17, 14, 11, 9, 7, 6, 5, 4, 3, 2, 2}));
  host.advanceFrames(100);
  EXPECT_EQ(offset(), 2);
  scroller->stop();
  EXPECT_EQ(offset(), 0);
}

TEST_F(ScrollTest, ReleaseKeepsTheDragSpeedDecayingFasterWhileHeld) {
  build(2000);
  press(200, 300);
  moveTo(200, 250);  // speed -50 x 0.4 = -20, then x 0.6 in this frame while held
  ASSERT_EQ(offset(), -50);
  release(200, 250);  // -12 x 0.93 = -11.16
  EXPECT_EQ(offset(), -61);
  host.step();  // -10.3788
  EXPECT_EQ(offset(), -71);
  host.advanceFrames(200);
  double rest = offset();
  EXPECT_LT(rest, -140);
  EXPECT_GT(rest, -1500);  // well inside the bounds: no spring
  host.advanceFrames(10);
  EXPECT_EQ(offset(), rest);
}

TEST_F(ScrollTest, ArrowGlidesTravelTheirWayOrSpringBackAtAnEnd) {
  constexpr double kBottomEnd = kZone - 2000;  // the content's bottom on the zone's bottom
  struct Case {
    const char* name;
    double startOffset;
    bool up;
    double expectedRest;
    double tolerance;
  };
  for (const Case& c : {Case{"up, well inside", 0, true, -529, 0},
                        Case{"down, well inside", -1000, false, -1000 + 529, 0},
                        Case{"up, near the bottom", -1300, true, kBottomEnd, 2},
                        Case{"down, near the top", -200, false, 0, 2}}) {
    SCOPED_TRACE(c.name);
    build(2000);
    content->setY(kTop + c.startOffset);
    c.up ? scroller->scrollUp() : scroller->scrollDown();
    host.advanceFrames(59);
    double before = offset();
    host.advanceFrames(1);
    if (c.tolerance == 0) {
      // The 60th frame is the last that moves a whole unit; the 61st ends the glide.
      EXPECT_NE(offset(), before);
      EXPECT_EQ(offset(), c.expectedRest);
    }
    host.advanceFrames(200);
    EXPECT_NEAR(offset(), c.expectedRest, c.tolerance);
    scroller->stop();
    EXPECT_EQ(offset(), c.expectedRest);
  }
}

TEST_F(ScrollTest, StopPutsTheContentInsideItsBoundsAndEndsTheGlide) {
  struct Case {
    const char* name;
    double offset;
    double expected;
  };
  for (const Case& c : {Case{"past the top", 60, 0}, Case{"past the bottom", -1600, -1500},
                        Case{"inside", -700, -700}}) {
    SCOPED_TRACE(c.name);
    build(2000);
    content->setY(kTop + c.offset);
    scroller->scrollUp();
    scroller->stop();
    EXPECT_EQ(offset(), c.expected);
    EXPECT_FALSE(scroller->started());
    host.advanceFrames(30);
    EXPECT_EQ(offset(), c.expected);
    // Not listening any more: a drag on the content moves nothing.
    press(200, 300);
    moveTo(200, 200);
    release(200, 200);
    EXPECT_EQ(offset(), c.expected);
    // Started again, from speed 0.
    scroller->setStarted(true);
    host.advanceFrames(10);
    EXPECT_EQ(offset(), c.expected);
  }
}

TEST_F(ScrollTest, OnlyAPressOnTheContentStartsADrag) {
  build(2000);
  press(50, 300);  // left of the content
  moveTo(50, 150);
  release(50, 150);
  host.advanceFrames(30);
  EXPECT_EQ(offset(), 0);
  // Once begun on the content, the drag follows the pointer anywhere on the stage.
  press(200, 300);
  moveTo(600, 100);
  EXPECT_EQ(offset(), -200);
}

TEST_F(ScrollTest, JumpToTopAndResetReturnAtOnceAndHoldStill) {
  build(2000);
  for (bool jump : {true, false}) {
    scroller->scrollUp();
    host.advanceFrames(10);
    ASSERT_LT(offset(), -100);
    jump ? scroller->jumpToTop() : scroller->reset();
    EXPECT_EQ(offset(), 0);
    host.advanceFrames(30);
    EXPECT_EQ(offset(), 0);
  }
}

TEST_F(ScrollTest, CleanupAndDestructionLetGoOfContentAndStage) {
  build(2000);
  scroller->cleanup();
  EXPECT_EQ(scroller->numChildren(), 0);
  EXPECT_EQ(scroller->myScrollElement(), nullptr);
  EXPECT_FALSE(scroller->started());
  // The content lives on with its owner and no longer reacts.
  host.stage().addChild(content);
  press(200, 300);
  moveTo(200, 200);
  release(200, 200);
  host.advanceFrames(10);
  EXPECT_EQ(offset(), 0);

  // Dropped while started and dragging: the stage no longer calls into it.
  build(2000);
  press(200, 300);
  drop();
  moveTo(200, 200);
  release(200, 200);
  host.advanceFrames(10);
  EXPECT_EQ(offset(), 0);
}

TEST_F(ScrollTest, WheelMovesTheContentAtOnceAndSpringsBackFromPastAnEnd) {
  // 2000 units in a 500-unit zone: offsets from 0 (top) to -1500 (bottom).
  struct Case {
    const char* name;
    double startNotches;  // turned first, then left to settle
    double notches;
    double expectedAtOnce;  // one wheel step of 40 units a notch, at most 60 past an end
    double expectedRest;
  };
  const Case cases[] = {
      {"down a notch from the top", 0, -1, -40, -40},
      {"a touchpad's half notch", 0, -0.5, -20, -20},
      {"up past the top", -1, 3, 60, 0},
      {"down past the bottom", -37, -5, -1560, -1500},
      {"a long spin stops at the overshoot", 0, 200, 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(2000);
    moveTo(200, 300);
    host.wheel(0, c.startNotches);
    host.advanceFrames(120);
    host.wheel(0, c.notches);
    EXPECT_EQ(offset(), c.expectedAtOnce);
    host.advanceFrames(120);
    // The spring rests a unit or two short of its end, as after a drag.
    EXPECT_NEAR(offset(), c.expectedRest, 2);
  }
}

TEST_F(ScrollTest, WheelElsewhereOrOnAStoppedScrollerMovesNothing) {
  build(2000);
  moveTo(560, 300);  // beside the content
  host.wheel(0, -2);
  host.advanceFrames(30);
  EXPECT_EQ(offset(), 0);
  moveTo(200, 300);
  scroller->stop();
  host.wheel(0, -2);
  host.advanceFrames(30);
  EXPECT_EQ(offset(), 0);
  scroller->start();
  host.wheel(0, -2);
  EXPECT_EQ(offset(), -80);
}
