#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "larkmoss/ui/IPhoneCarouselScale.h"
#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/HeadlessHost.h"
#include "widgets/TestCarouselItem.h"

using larkmoss::ui::IPhoneCarouselScale;
using namespace platform;

namespace {

struct Values {
  double minScale, maxScale;
  int scaleFactor, hSpacing;
};
// What the browse screen and the reading layout pass.
constexpr Values kBrowse{0.65, 1.6, 300, 10};
constexpr Values kReading{0.4, 1.5, 400, 5};
constexpr double kY = 530;

struct CarouselTest : testing::Test {
  HeadlessHost host;
  SpritePtr content;
  std::vector<std::shared_ptr<TestCarouselItem>> items;
  std::shared_ptr<IPhoneCarouselScale> carousel;
  std::vector<int> taps;

  void SetUp() override { Tween::reset(); }
  void TearDown() override {
    drop();
    Tween::reset();
  }

  // Items placed the way the owners do it: the first centred at 320, the others roughly after
  // it (the carousel re-spaces them).
  void build(int count, Values v, bool endless = false, double firstX = 320) {
    drop();
    content = Sprite::create();
    items.clear();
    for (int i = 0; i < count; ++i) {
      auto item = TestCarouselItem::create();
      item->setX(firstX + i * 133);
      items.push_back(item);
      content->addChild(item);
    }
    carousel = std::make_shared<IPhoneCarouselScale>(
        content, [this](int n) { taps.push_back(n); }, v.minScale, v.maxScale, v.scaleFactor,
        v.hSpacing, 640, endless);
    carousel->setY(kY);
    host.stage().addChild(carousel);
  }
  void buildAndStart(int count, Values v, bool endless = false) {
    // Each case starts a tap of its own, not the next click of the last case's.
    host.advance(platform::Host::DOUBLE_CLICK_SECONDS);
    build(count, v, endless);
    carousel->start(&host.stage());
  }
  void drop() {
    if (carousel) host.stage().removeChild(carousel.get());
    carousel.reset();
    taps.clear();
  }

  // The initial content x is 0, so the offset is the content's x.
  double offset() const { return content->x(); }
  const TestCarouselItem& item(int number) const { return *items[number - 1]; }
  // Centre of an item in stage (= carousel) coordinates.
  double centre(int number) const { return content->x() + item(number).x(); }
  double left(int number) const { return centre(number) - item(number).width() / 2; }
  double right(int number) const { return centre(number) + item(number).width() / 2; }

  void press(double x, double y = kY) {
    host.pointerDown(x, y);
    host.step();
  }
  void moveTo(double x, double y = kY) {
    host.pointerMove(x, y);
    host.step();
  }
  void release(double x, double y = kY) {
    host.pointerUp(x, y);
    host.step();
  }
  // A tap of its own, after the double-click time.
  void tapAfterAPause(double x, double y = kY) {
    host.advance(platform::Host::DOUBLE_CLICK_SECONDS);
    host.tap(x, y);
  }
  // Drags horizontally by dx in `steps` frames.
  void drag(double fromX, double dx, int steps) {
    press(fromX);
    for (int i = 1; i <= steps; ++i) moveTo(fromX + dx * i / steps);
  }
};

}  // namespace

TEST_F(CarouselTest, ScaleGrowsWithDistanceFromTheNearerSideWithinItsBounds) {
  struct Case {
    Values v;
    double centre;
    double expected;
  };
  const Case cases[] = {
      {kBrowse, 0, 0.65},
      {kBrowse, 100, 0.65 + 100.0 / 300},
      {kBrowse, 100.9, 0.65 + 100.0 / 300},  // the centre counts in whole units
      {kBrowse, 284, 0.65 + 284.0 / 300},
      {kBrowse, 285, 1.6},
      {kBrowse, 320, 1.6},
      {kBrowse, 355, 1.6},
      {kBrowse, 356, 0.65 + 284.0 / 300},
      {kBrowse, 540, 0.65 + 100.0 / 300},
      {kBrowse, 640, 0.65},
      {kBrowse, -500, 0.65},
      {kBrowse, 1500, 0.65},
      {kReading, 0, 0.4},
      {kReading, 320, 1.2},
      {kReading, 600, 0.4 + 40.0 / 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "min " << c.v.minScale << ", centre " << c.centre);
    build(1, c.v, false, c.centre);
    EXPECT_NEAR(item(1).scaleX(), c.expected, 1e-12);
    EXPECT_EQ(item(1).scaleY(), item(1).scaleX());
  }
}

TEST_F(CarouselTest, FirstItemStaysAndTheOthersFollowAtTheSpacing) {
  for (Values v : {kBrowse, kReading}) {
    SCOPED_TRACE(v.hSpacing);
    buildAndStart(44, v);
    drag(320, -900, 10);
    release(-580);
    host.advanceFrames(20);
    EXPECT_EQ(item(1).x(), 320);
    for (int n = 2; n <= 44; ++n)
      EXPECT_NEAR(left(n) - right(n - 1), v.hSpacing, 1e-9) << "item " << n;
    EXPECT_DOUBLE_EQ(carousel->totalWidth(), item(44).x() + 320);
    for (const auto& i : items) EXPECT_EQ(i->y(), 0);
  }
}

TEST_F(CarouselTest, ItemFarOffScreenKeepsTheScaleItHadUntilAForcedPass) {
  buildAndStart(44, kBrowse);
  ASSERT_EQ(item(1).scaleX(), 1.6);
  press(320);
  moveTo(-1500);  // one jump: item 1 leaves the band without passing through it
  EXPECT_EQ(item(1).scaleX(), 1.6);
  EXPECT_LT(right(1), 0);
  release(-1500);
  carousel->scrollToMiddle();  // forced passes rescale every item
  EXPECT_EQ(item(1).scaleX(), 0.65);
}

TEST_F(CarouselTest, TapWithinThirtyUnitsInEachAxisReportsTheItem) {
  struct Case {
    double dx, dy;
    bool tap;
  };
  const Case cases[] = {{0, 0, true},    {30, 0, true},   {0, 30, true},  {-30, -30, true},
                        {30, 30, true},  {31, 0, false},  {0, 31, false}, {-31, 0, false},
                        {0, -31, false}, {-31, 31, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    buildAndStart(44, kBrowse);
    press(320);
    moveTo(320 + c.dx, kY + c.dy);
    release(320 + c.dx, kY + c.dy);
    EXPECT_EQ(taps, c.tap ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST_F(CarouselTest, ReleaseOverANeighbourOrOnEmptySpaceIsNoTap) {
  buildAndStart(44, kBrowse);
  // From inside item 1 to inside item 2, 20-odd units apart; the pointer jumps, so the strip
  // stays put and the release lands on the neighbour.
  double from = right(1) - 4, to = left(2) + 4;
  ASSERT_LE(to - from, 30);
  press(from);
  release(to);
  EXPECT_TRUE(taps.empty());

  host.tap(320, 100);         // above the strip
  host.tap(left(2) - 5, kY);  // in the gap
  EXPECT_TRUE(taps.empty());

  host.tap(centre(2), kY);
  EXPECT_EQ(taps, std::vector<int>{2});
}

TEST_F(CarouselTest, HiddenAndDimmedItemsAreNeverReportedButTheItemBeneathIs) {
  // A negative spacing makes item 2 overlap item 1 and lie on top of it.
  build(2, {0.65, 1.6, 300, -100});
  carousel->start(&host.stage());
  double overlap = (left(2) + right(1)) / 2;
  double onlyTwo = (right(1) + right(2)) / 2;
  ASSERT_LT(left(2), right(1));

  host.tap(overlap, kY);
  EXPECT_EQ(taps, std::vector<int>{2});

  carousel->isolateElement(1);
  EXPECT_FALSE(item(2).visible());
  tapAfterAPause(overlap);
  tapAfterAPause(onlyTwo);
  EXPECT_EQ(taps, (std::vector<int>{2, 1}));

  carousel->showAllElements();
  carousel->selectElement(2);
  host.advanceFrames(20);
  ASSERT_EQ(item(2).alpha(), 0.7);
  tapAfterAPause(overlap);
  tapAfterAPause(onlyTwo);
  EXPECT_EQ(taps, (std::vector<int>{2, 1, 1}));
}

TEST_F(CarouselTest, SelectedItemLiftsItsFrontOffAndShowsItsAlternative) {
  buildAndStart(3, kReading);
  const auto front = item(2).bitmap();
  const auto alt = item(2).altBitmap();
  const double y0 = front->y();
  carousel->selectElement(2);
  EXPECT_TRUE(alt->visible());
  host.advanceFrames(6);  // 0.1 s of 0.25, linear
  EXPECT_NEAR(front->alpha(), 0.6, 1e-9);
  EXPECT_NEAR(front->y(), y0 - 60, 1e-9);
  EXPECT_EQ(item(2).alpha(), 1);
  host.advanceFrames(14);
  EXPECT_FALSE(front->visible());
  EXPECT_TRUE(alt->visible());
  EXPECT_EQ(front->y(), y0);
  EXPECT_EQ(front->alpha(), 1);
  EXPECT_EQ(front->scaleX(), 1);
  EXPECT_EQ(item(2).alpha(), 0.7);
  EXPECT_EQ(item(1).alpha(), 1);
  EXPECT_EQ(item(3).alpha(), 1);
  // Numbers outside the strip are ignored.
  carousel->selectElement(0);
  carousel->selectElement(4);
}

TEST_F(CarouselTest, ReleaseKeepsTheDragSpeedDecayingFasterWhileHeld) {
  buildAndStart(44, kBrowse);
  press(320);
  moveTo(270);  // speed -50 x 0.4 = -20, then x 0.75 in this frame while held
  ASSERT_EQ(offset(), -50);
  release(270);  // -15 x 0.93
  EXPECT_NEAR(offset(), -50 - 13.95, 1e-9);
  host.step();
  EXPECT_NEAR(offset(), -50 - 13.95 - 12.9735, 1e-9);
  // The strip comes to rest where its speed dies away, without snapping to an item.
  host.advanceFrames(100);
  double rest = offset();
  EXPECT_LT(rest, -240);
  EXPECT_NE(std::fmod(rest, 1), 0);
  host.advanceFrames(10);
  EXPECT_EQ(offset(), rest);
}

TEST_F(CarouselTest, PulledPastTheFirstEndSpringsBackByAFifthPerFrame) {
  buildAndStart(44, kBrowse);
  drag(320, 200, 10);
  host.advanceFrames(100);  // held still: the speed dies away at 0.75 per frame
  // No resistance while dragging past the end.
  ASSERT_EQ(offset(), 200);
  release(520);
  double previous = 200;
  EXPECT_NEAR(offset(), 160, 1e-9);
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(offset(), previous * 0.8, 1e-9);
    previous = offset();
    host.step();
  }
  host.advanceFrames(40);
  EXPECT_EQ(offset(), 0);
  host.advanceFrames(20);
  EXPECT_EQ(offset(), 0);
}

TEST_F(CarouselTest, ThrowsComeToRestExactlyAtTheEndTheyPassed) {
  struct Case {
    const char* name;
    int count;
    double dx;
    bool lastEnd;
  };
  for (const Case& c : {Case{"first end", 44, 300, false}, Case{"last end", 5, -1500, true},
                        Case{"strip no wider than the canvas, right", 1, 200, false},
                        Case{"strip no wider than the canvas, left", 1, -200, false}}) {
    SCOPED_TRACE(c.name);
    buildAndStart(c.count, kBrowse);
    drag(320, c.dx, 5);  // a fling: released at once
    release(320 + c.dx);
    double farthest = 0;
    for (int i = 0; i < 400; ++i) {
      host.step();
      farthest = std::max(farthest, std::abs(offset()));
    }
    EXPECT_GT(farthest, 100);
    if (c.lastEnd) {
      // The items rescale once more after the spring's last move, which shifts the end by a
      // fraction of a unit.
      EXPECT_NEAR(offset(), 640 - carousel->totalWidth(), 1);
    } else {
      EXPECT_EQ(offset(), 0);
    }
  }
}

TEST_F(CarouselTest, StopDuringAGlideJumpsIntoBoundsAndStopsListening) {
  struct Case {
    const char* name;
    int count;
    double dx;
    const char* where;
  };
  for (const Case& c :
       {Case{"past the first end", 44, 150, "first"}, Case{"past the last end", 5, -1500, "last"},
        Case{"inside", 44, -600, "stays"}}) {
    SCOPED_TRACE(c.name);
    buildAndStart(c.count, kBrowse);
    drag(320, c.dx, 5);
    release(320 + c.dx);
    host.advanceFrames(2);
    double gliding = offset();
    carousel->stop();
    EXPECT_FALSE(carousel->started());
    std::string where = c.where;
    double expected = where == "first"  ? 0
                      : where == "last" ? 640 - carousel->totalWidth()
                                        : gliding;
    EXPECT_EQ(offset(), expected);
    double stopped = offset();
    host.advanceFrames(30);
    EXPECT_EQ(offset(), stopped);
    // Not listening: no drag, no tap.
    drag(320, 100, 3);
    release(420);
    host.tap(centre(1), kY);
    EXPECT_EQ(offset(), stopped);
    EXPECT_TRUE(taps.empty());
    // Started again, from speed 0.
    carousel->start(&host.stage());
    host.advanceFrames(30);
    EXPECT_EQ(offset(), stopped);
  }
}

TEST_F(CarouselTest, ScrollToMiddleCentresItem23OfTheDeck) {
  build(44, kReading);
  carousel->scrollToMiddle();
  EXPECT_NEAR(centre(23), 320, 1e-9);
  EXPECT_NEAR(item(23).scaleX(), 1.2, 1e-12);
  carousel->start(&host.stage());
  EXPECT_NEAR(centre(23), 320, 1e-9);
  host.tap(320, kY);
  EXPECT_EQ(taps, std::vector<int>{23});
}

TEST_F(CarouselTest, ArrowGlideTravelsAbout390UnitsOver57Frames) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "scrollLeft" : "scrollRight");
    build(44, kBrowse);
    carousel->scrollToMiddle();
    carousel->start(&host.stage());
    double start = offset();
    left ? carousel->scrollLeft() : carousel->scrollRight();
    host.advanceFrames(56);
    double before = offset();
    host.step();
    EXPECT_NE(offset(), before);  // the 57th frame still moves, and ends the glide
    double travel = offset() - start;
    EXPECT_NEAR(std::abs(travel), 392.2, 0.05);
    EXPECT_EQ(travel < 0, left);
    host.advanceFrames(30);
    EXPECT_EQ(offset() - start, travel);
  }
}

TEST_F(CarouselTest, PressAndReleaseAreConsumedAtTheStage) {
  int before = 0, after = 0;
  host.stage().addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++before; });
  host.stage().addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { ++before; });
  buildAndStart(44, kBrowse);
  host.stage().addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++after; });
  host.stage().addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { ++after; });
  host.tap(320, kY);
  host.tap(320, 50);
  EXPECT_EQ(before, 4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(taps, std::vector<int>{1});
  carousel->stop();
  host.tap(320, kY);
  EXPECT_EQ(after, 2);
}

TEST_F(CarouselTest, EndlessStripHasNoSpringAndJumpsBackAfterItsLastItem) {
  buildAndStart(5, kBrowse, true);
  drag(320, 200, 5);
  host.advanceFrames(60);
  release(520);
  host.advanceFrames(30);
  EXPECT_NEAR(offset(), 200, 1e-4);
  // Once the last item's right edge is inside the canvas, the strip starts over.
  drag(320, -1200, 2);
  host.step();
  EXPECT_EQ(offset(), 0);
  release(-880);
}

TEST_F(CarouselTest, OwnerMayStopAndDropTheCarouselFromItsTapCallback) {
  build(44, kBrowse);
  drop();
  carousel = std::make_shared<IPhoneCarouselScale>(
      content,
      [this](int n) {
        taps.push_back(n);
        carousel->stop();
        host.stage().removeChild(carousel.get());
        carousel.reset();
      },
      kBrowse.minScale, kBrowse.maxScale, kBrowse.scaleFactor, kBrowse.hSpacing, 640);
  carousel->setY(kY);
  host.stage().addChild(carousel);
  carousel->start(&host.stage());
  host.tap(320, kY);
  EXPECT_EQ(taps, std::vector<int>{1});
  EXPECT_EQ(carousel, nullptr);
  host.advanceFrames(5);
}

TEST_F(CarouselTest, CleanupReleasesTheContentAndQuietensTheCarousel) {
  buildAndStart(44, kBrowse);
  carousel->scrollLeft();
  carousel->cleanup();
  EXPECT_FALSE(carousel->started());
  EXPECT_EQ(carousel->numChildren(), 0);
  EXPECT_EQ(content->parent(), nullptr);
  EXPECT_EQ(carousel->myScrollElement(), nullptr);
  // Harmless afterwards.
  carousel->scrollToMiddle();
  carousel->selectElement(1);
  carousel->showAllElements();
  carousel->start(&host.stage());
  host.tap(320, kY);
  host.advanceFrames(5);
  EXPECT_TRUE(taps.empty());
  EXPECT_EQ(carousel->totalWidth(), 0);
}

TEST_F(CarouselTest, AHeldPressShowsTheHandCursorAnywhereUntilRelease) {
  buildAndStart(44, kBrowse);
  EXPECT_EQ(host.stage().cursor(), platform::Stage::Cursor::Auto);
  press(320, 40);  // far above the strip: the press is the carousel's all the same
  EXPECT_EQ(host.stage().cursor(), platform::Stage::Cursor::Hand);
  moveTo(100, 40);
  EXPECT_EQ(host.stage().cursor(), platform::Stage::Cursor::Hand);
  release(100, 40);
  EXPECT_EQ(host.stage().cursor(), platform::Stage::Cursor::Auto);
}

TEST_F(CarouselTest, WheelOverTheStripGlidesItAsAfterAThrowAndSpringsAtItsEnds) {
  struct Case {
    const char* name;
    double notchesX, notchesY;
    bool movesLeft;
  };
  // A wheel turned toward the user, or a touchpad swept right-to-left, brings later cards in.
  const Case cases[] = {
      {"wheel toward the user", 0, -2, true},
      {"wheel away from the user", 0, 2, false},
      {"touchpad to the right", 1.5, 0, true},
      {"horizontal wins over vertical", -2, -2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildAndStart(44, kBrowse);
    // From the middle of the strip, so that either way is open.
    drag(320, -2000, 20);
    host.advanceFrames(100);
    release(320 - 2000);
    host.advanceFrames(300);
    const double before = offset();
    host.pointerMove(320, kY);
    host.wheel(c.notchesX, c.notchesY);
    host.step();
    const double afterOne = offset();
    host.advanceFrames(300);
    const double rest = offset();
    if (c.movesLeft) {
      EXPECT_LT(afterOne, before);
      EXPECT_LT(rest, afterOne - 50) << "glides on after the wheel";
    } else {
      EXPECT_GT(afterOne, before);
      EXPECT_GT(rest, afterOne + 50);
    }
  }
  // At the first end a wheel toward earlier cards springs back to it.
  buildAndStart(44, kBrowse);
  moveTo(320);
  host.wheel(0, 5);
  host.advanceFrames(3);
  EXPECT_GT(offset(), 0);
  host.advanceFrames(200);
  EXPECT_EQ(offset(), 0);
  // A stopped strip ignores the wheel.
  carousel->stop();
  host.wheel(0, -5);
  host.advanceFrames(30);
  EXPECT_EQ(offset(), 0);
}
