/*
 * Drives the tween engine by hand: time moves on only through frames(), which passes ticks of a
 * sixtieth of a second, so a duration turns into a count of frames. A case starts tweens on fresh
 * sprites, runs to a point of interest and compares the properties there. Tweens live behind
 * static calls, so the fixture clears them on both sides of a case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;
struct TweenTest : testing::Test {
  void SetUp() override { Tween::reset(); }
  void TearDown() override { Tween::reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Tween::tick(kFrame);
  }
};
}  // namespace

TEST_F(TweenTest, EaseOutIsThreeQuartersAtHalfTimeAndLinearIsHalf) {
  auto a = Sprite::create(), b = Sprite::create();
  Tween::to(a, 1.0, {.x = 100});
  Tween::to(b, 1.0, {.x = 100}, Ease::Linear);
  frames(30);
  // The default ease covers 1 - (1 - 0.5)^2 = 0.75 of the way at half time, hence 75 of 100.
  EXPECT_NEAR(a->x(), 75, 1e-9);
  EXPECT_NEAR(b->x(), 50, 1e-9);
  frames(30);
  // Exact on purpose: sixty added ticks need not sum to exactly 1, yet the end value must be the
  // one given.
  EXPECT_EQ(a->x(), 100);
  EXPECT_FALSE(Tween::active());
}

TEST_F(TweenTest, DelayTakesStartValuesWhenItEndsAndCompletionRunsOnce) {
  auto s = Sprite::create();
  int done = 0;
  Tween::to(s, 0.5, {.y = 10}, Ease::Linear, 0.5, [&] { ++done; });
  s->setY(-10);  // changed during the delay: the tween starts from here
  frames(30);
  EXPECT_NEAR(s->y(), -10, 1e-6);
  frames(15);
  // Halfway from -10 to 10. Had the start been read when to() was called, at y 0, this would be 5.
  EXPECT_NEAR(s->y(), 0, 1e-9);
  frames(15);
  EXPECT_EQ(s->y(), 10);
  frames(60);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AutoAlphaHidesAtZeroAndShowsWhenLeavingZero) {
  auto s = Sprite::create();
  Tween::to(s, 0.25, {.autoAlpha = 0});
  frames(14);
  EXPECT_TRUE(s->visible());
  frames(1);
  EXPECT_EQ(s->alpha(), 0);
  EXPECT_FALSE(s->visible());
  Tween::to(s, 0.25, {.autoAlpha = 0.9});
  frames(1);
  EXPECT_TRUE(s->visible());
  EXPECT_GT(s->alpha(), 0);
}

TEST_F(TweenTest, DelayedCallFiresOnceAtItsFrame) {
  int calls = 0;
  Tween::delayedCall(0.2, [&] { ++calls; });  // 12 frames
  frames(11);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  frames(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillTweensOfStopsWithoutCompletingAndLeavesOthers) {
  auto a = Sprite::create(), b = Sprite::create();
  bool aDone = false;
  Tween::to(a, 1, {.x = 100, .alpha = 0}, Ease::Linear, 0, [&] { aDone = true; });
  Tween::to(b, 1, {.x = 100}, Ease::Linear);
  int calls = 0;
  Tween::delayedCall(0.5, [&] { ++calls; });
  frames(30);
  Tween::killTweensOf(a.get());
  double x = a->x();
  frames(60);
  EXPECT_EQ(a->x(), x);
  EXPECT_FALSE(aDone);
  EXPECT_EQ(b->x(), 100);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ANewTweenTakesOverTheSamePropertyAndRotationTurnsFromMinus180) {
  auto s = Sprite::create();
  Tween::to(s, 1, {.x = 100, .y = 100}, Ease::Linear);
  frames(30);
  // Takes over at x 50, and both tweens end on frame 60; if the older one still wrote x, its 100
  // could stand at the end.
  Tween::to(s, 0.5, {.x = 0}, Ease::Linear);
  frames(30);
  EXPECT_EQ(s->x(), 0);    // the newer tween wins
  EXPECT_EQ(s->y(), 100);  // the older one still moves y
  s->setRotation(-180);
  Tween::to(s, 1, {.rotation = 0}, Ease::Linear);
  frames(30);
  EXPECT_NEAR(s->rotation(), -90, 1e-9);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndReleasedTargetsAreDropped) {
  auto s = Sprite::create();
  Tween::to(s, 0.1, {.x = 10}, Ease::Linear, 0, [&] { Tween::to(s, 0.1, {.x = 0}, Ease::Linear); });
  frames(6);
  // The follow-up tween is added from within a tick and must not move in that same tick, or x
  // would already be below 10.
  EXPECT_EQ(s->x(), 10);
  frames(6);
  EXPECT_EQ(s->x(), 0);
  auto gone = Sprite::create();
  Tween::to(gone, 1, {.x = 5});
  // Drops the last reference outside the engine; if the engine owned its target, this one-second
  // tween would still be active after two frames.
  gone.reset();
  frames(2);
  EXPECT_FALSE(Tween::active());
}

// With reduced motion a move is a short cross-fade: gone at its middle, in its end place after
// it, back at its alpha at the end, with the completion at the same end; tweens that only fade
// stay as they are.
TEST_F(TweenTest, ReducedMotionTurnsMovesIntoShortCrossFadesThatEndInTheSamePlace) {
  Tween::setReducedMotion(true);
  auto moved = Sprite::create(), faded = Sprite::create();
  moved->setAlpha(0.8);
  int done = 0;
  TweenVars to;
  to.x = 300, to.scaleX = 0.5;
  Tween::to(moved, 2, to, Ease::QuadOut, 0, [&] { ++done; });
  TweenVars out;
  out.alpha = 0;
  Tween::to(faded, 0.5, out, Ease::Linear);
  const int n = int(std::lround(Tween::REDUCED_SECONDS * 60));
  // n / 2 frames go no further than the middle, so x is still 0; one more frame passes it and the
  // end values are in place.
  frames(n / 2);
  EXPECT_EQ(moved->x(), 0);
  EXPECT_LT(moved->alpha(), 0.1);
  frames(1);
  EXPECT_EQ(moved->x(), 300);
  EXPECT_EQ(moved->scaleX(), 0.5);
  EXPECT_LT(moved->alpha(), 0.1);
  frames(n);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(moved->alpha(), 0.8, 1e-9);
  EXPECT_GT(faded->alpha(), 0.1);  // a plain fade keeps its own half a second
  Tween::setReducedMotion(false);
}
