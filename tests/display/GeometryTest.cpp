/*
 * Checks how position, scale and rotation turn into bounds, hit tests and coordinates. Each object
 * gets a transform whose result can be worked out by hand, and the outcome is compared with those
 * numbers. The y axis points down, so a positive rotation turns clockwise.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {
// Compares with a small tolerance, because the sine and cosine of a right angle are not exact in
// floating point.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

TEST(Geometry, BoundsUnderRotationAndNonUniformScale) {
  auto stage = std::make_shared<Stage>();
  auto parent = Sprite::create();
  auto box = std::make_shared<Shape>();
  box->graphics().beginFill(0xFFFFFF);
  box->graphics().drawRect(0, 0, 100, 50);
  parent->addChild(box);
  stage->addChild(parent);
  parent->setPosition(200, 300);
  // Scaling comes before rotation. The far corner (100, 50) becomes (200, 25), and the quarter
  // turn, which maps (x, y) to (-y, x), takes it to (-25, 200).
  box->setScaleX(2);
  box->setScaleY(0.5);
  box->setRotation(90);  // clockwise: x axis points down
  // 200 x 25 after scaling, turned a quarter: 25 wide, 200 high, to the left of the origin.
  expectRect(box->getBounds(parent.get()), -25, 0, 25, 200);
  // With null the bounds are in the outermost coordinates: the parent's position is added, so -25
  // + 200 is 175 and 0 + 300 is 300.
  expectRect(box->getBounds(nullptr), 175, 300, 25, 200);
  EXPECT_NEAR(box->width(), 25, 1e-9);
  EXPECT_NEAR(box->height(), 200, 1e-9);
  // Round trip through the stage.
  Point g = box->localToGlobal({10, 20});
  Point back = box->globalToLocal(g);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_NEAR(back.y, 20, 1e-9);
  EXPECT_NEAR(g.x, 200 - 20 * 0.5, 1e-9);
  EXPECT_NEAR(g.y, 300 + 10 * 2, 1e-9);
}

TEST(Geometry, HitTestsFollowTheTransformedShape) {
  auto stage = std::make_shared<Stage>();
  auto disc = Sprite::create();
  disc->graphics().beginFill(0);
  disc->graphics().drawEllipse(-50, -50, 100, 100);
  disc->setPosition(320, 480);
  disc->setScaleX(3);  // an ellipse 300 wide, 100 high
  disc->setRotation(30);
  stage->addChild(disc);
  struct P {
    double x, y;
    bool bounds, shape;
  };
  double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // The half axes are 150 and 50. The third point is the first one mirrored, about 121 away from
  // the long axis and so off the ellipse. The last lies 120 below the centre, beyond even the
  // turned box around the ellipse, which reaches 150 * s + 50 * c, about 118.
  P pts[] = {
      {320 + 140 * c, 480 + 140 * s, true, true},  // near the end of the long axis
      {320 - 140 * c, 480 - 140 * s, true, true},
      {320 + 140 * c, 480 - 140 * s, true, false},  // in the bounding box, off the ellipse
      {320, 480 + 49, true, true},
      {320, 480 + 120, false, false},
  };
  for (auto& p : pts) {
    EXPECT_EQ(disc->hitTestPoint(p.x, p.y, false), p.bounds) << p.x << "," << p.y;
    EXPECT_EQ(disc->hitTestPoint(p.x, p.y, true), p.shape) << p.x << "," << p.y;
  }
}

TEST(Geometry, ContainerBoundsIncludeHiddenChildrenAndWidthWritesScale) {
  auto parent = Sprite::create();
  auto a = Bitmap::create(BitmapData::create(100, 40));
  auto b = Bitmap::create(BitmapData::create(10, 10));
  b->setPosition(150, 90);
  b->setVisible(false);
  parent->addChild(a);
  parent->addChild(b);
  // The hidden picture spans 150 to 160 across and 90 to 100 down, so it sets the far corner
  // though it is not shown.
  expectRect(parent->localBounds(), 0, 0, 160, 100);
  // Writing a width solves for the scale: 320 over the unscaled 160 gives 2.
  parent->setWidth(320);
  EXPECT_NEAR(parent->scaleX(), 2, 1e-9);
  EXPECT_NEAR(parent->width(), 320, 1e-9);
  parent->setRotation(90);
  parent->setHeight(80);  // height is now along the scaled x axis
  EXPECT_NEAR(parent->height(), 80, 1e-9);
}

TEST(Geometry, RotationStaysInRangeAndKeepsMinus180) {
  auto s = Sprite::create();
  s->setRotation(-180);
  EXPECT_EQ(s->rotation(), -180);
  // Whole turns are taken off or added: 270 - 360 is -90, and -540 + 360 below is -180, which is
  // not rewritten as 180.
  s->setRotation(270);
  EXPECT_EQ(s->rotation(), -90);
  s->setRotation(-540);
  EXPECT_EQ(s->rotation(), -180);
}
