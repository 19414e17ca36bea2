#include <gtest/gtest.h>

#include <set>

#include "platform/display/Bitmap.h"
#include "platform/display/CairoCanvas.h"
#include "platform/display/RecordingCanvas.h"
#include "platform/display/Renderer.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

std::shared_ptr<BitmapData> checker(int w, int h) {
  auto d = BitmapData::create(w, h, false, 0xFF000000);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 4 + y / 4) % 2) d->setPixel32(x, y, 0xFF20C0F0);
  return d;
}

SpritePtr sampleTree() {
  auto root = Sprite::create();
  auto pic = Bitmap::create(checker(40, 30), true);
  pic->setPosition(10, 5);
  pic->setRotation(15);
  auto shape = Sprite::create();
  shape->graphics().beginFill(0xE8C872, 0.7);
  shape->graphics().drawRoundRect(0, 0, 50, 30, 12);
  shape->setPosition(30, 40);
  shape->setScaleY(1.5);
  root->addChild(pic);
  root->addChild(shape);
  return root;
}

}  // namespace

TEST(Render, DrawingASubtreeMatchesTheSameSubtreeOnStage) {
  // On stage at (100, 200), with the stage drawn at design size.
  auto stage = std::make_shared<Stage>(200, 300);
  auto tree = sampleTree();
  tree->setPosition(100, 200);
  stage->addChild(tree);
  std::vector<uint32_t> frame(200 * 300);
  stage->renderTo(frame.data(), 200, 300);

  // Into a picture, moved by the matrix instead: the subtree's own position is not applied.
  BitmapData pic(100, 100, false, 0xFF000000);
  pic.draw(*tree, Matrix::translation(0, 0), StageQuality::Low, false);
  int worst = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t a = frame[size_t(y + 200) * 200 + x + 100], b = pic.data()[size_t(y) * 100 + x];
      for (int sh = 0; sh < 24; sh += 8)
        worst = std::max(worst, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
    }
  // Same pixels but for the rounding of sub-pixel sampling positions.
  EXPECT_LE(worst, 2);
  EXPECT_NE(pic.getPixel32(35, 45), 0xFF000000u);  // something was drawn
}

TEST(Render, HiddenTransparentAndOffscreenObjectsAreNotDrawn) {
  auto root = Sprite::create();
  auto data = checker(10, 10);
  auto a = Bitmap::create(data);
  auto b = Bitmap::create(data);
  auto c = Bitmap::create(data);
  auto d = Bitmap::create(data);
  b->setVisible(false);
  c->setAlpha(0);
  d->setX(5000);
  for (auto& o : {a, b, c, d}) root->addChild(o);
  RecordingCanvas canvas({0, 0, 640, 960});
  Renderer::render(*root, canvas, {});
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].bitmap, data.get());
}

TEST(Render, TranslucentContainerOfSeveralLeavesIsOneLayer) {
  auto root = Sprite::create();
  auto group = sampleTree();
  group->setAlpha(0.5);
  root->addChild(group);
  auto single = Sprite::create();
  single->addChild(Bitmap::create(checker(4, 4)));
  single->setAlpha(0.5);
  root->addChild(single);
  RecordingCanvas canvas;
  Renderer::render(*root, canvas, {});
  std::vector<RecordingCanvas::Op::Kind> kinds;
  for (auto& op : canvas.ops) kinds.push_back(op.kind);
  using K = RecordingCanvas::Op;
  EXPECT_EQ(kinds, (std::vector<RecordingCanvas::Op::Kind>{K::PushClip, K::BeginLayer, K::Bitmap,
                                                           K::Graphics, K::EndLayer, K::PopClip,
                                                           K::Bitmap}));
  EXPECT_DOUBLE_EQ(canvas.ops[1].alpha, 0.5);
  EXPECT_DOUBLE_EQ(canvas.ops[2].alpha, 1);        // inside the layer
  EXPECT_DOUBLE_EQ(canvas.ops.back().alpha, 0.5);  // a single leaf just takes the alpha
  // The layer spans the group's own pixels, not the whole frame: whole pixels around its bounds.
  Rectangle bounds = group->getBounds(nullptr), layer = canvas.ops[0].rect;
  EXPECT_TRUE(canvas.ops[0].transform == Matrix());
  EXPECT_LE(layer.x, bounds.x);
  EXPECT_LE(layer.y, bounds.y);
  EXPECT_GE(layer.right(), bounds.right());
  EXPECT_GE(layer.bottom(), bounds.bottom());
  EXPECT_LE(layer.width, bounds.width + 4);
  EXPECT_LE(layer.height, bounds.height + 4);
}

TEST(Render, StageRedrawsOnlyAfterARealChange) {
  auto stage = std::make_shared<Stage>();
  auto s = Sprite::create();
  stage->addChild(s);
  std::vector<uint32_t> frame(64 * 96);
  stage->renderTo(frame.data(), 64, 96);
  EXPECT_FALSE(stage->needsRedraw());
  s->setX(0);  // same value
  s->setAlpha(1);
  EXPECT_FALSE(stage->needsRedraw());
  s->setX(3);
  EXPECT_TRUE(stage->needsRedraw());
  stage->renderTo(frame.data(), 64, 96);
  auto off = Sprite::create();
  off->setX(9);  // not on stage
  EXPECT_FALSE(stage->needsRedraw());
  auto pic = BitmapData::create(2, 2);
  pic->fillRect({0, 0, 1, 1}, 0xFFFF0000);  // pixels may be on screen through any Bitmap
  EXPECT_TRUE(stage->needsRedraw());
}

TEST(Render, ButtonShowsTheStateThatFollowsThePointer) {
  auto stage = std::make_shared<Stage>();
  auto button = SimpleButton::create();
  auto state = [](uint32_t color) {
    auto s = Sprite::create();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, 100, 40);
    return s;
  };
  auto up = state(0x111111), over = state(0x222222), down = state(0x333333);
  button->setUpState(up);
  button->setOverState(over);
  button->setDownState(down);
  button->setHitTestState(state(0));
  button->setPosition(100, 100);
  stage->addChild(button);
  EXPECT_EQ(button->currentStateObject(), up.get());
  stage->pointerMove(120, 110);
  EXPECT_EQ(button->currentStateObject(), over.get());
  EXPECT_EQ(stage->cursor(), Stage::Cursor::Hand);
  stage->pointerDown(120, 110);
  EXPECT_EQ(button->currentStateObject(), down.get());
  stage->pointerMove(400, 400);  // dragged off while pressed
  EXPECT_EQ(button->currentStateObject(), up.get());
  EXPECT_EQ(stage->cursor(), Stage::Cursor::Auto);
  stage->pointerMove(120, 110);
  EXPECT_EQ(button->currentStateObject(), down.get());
  int clicks = 0;
  button->addEventListener("click", [&](Event&) { ++clicks; });
  stage->pointerUp(120, 110);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentStateObject(), over.get());
  // The state objects take the button's stage, so changes inside them redraw.
  EXPECT_EQ(up->stage(), stage.get());
}

TEST(Render, HighQualityDrawDownscalesWithAnAreaFilter) {
  // Stripes one pixel wide: bilinear sampling at a third of the size aliases to whole stripes,
  // an area filter gives an even grey.
  auto stripes = BitmapData::create(300, 30, false, 0xFF000000);
  for (int x = 0; x < 300; x += 2) stripes->fillRect({double(x), 0, 1, 30}, 0xFFFFFFFF);
  Bitmap pic(stripes, true);
  BitmapData small(100, 10, false, 0xFF000000);
  small.draw(pic, Matrix::scaling(1.0 / 3, 1.0 / 3), StageQuality::High, true);
  for (int x = 5; x < 95; ++x) {
    uint32_t red = (small.getPixel32(x, 5) >> 16) & 255;
    EXPECT_NEAR(double(red), 127.5, 50) << x;
  }
}

namespace {
// Content the renderer knows nothing of: it may not be drawn on several threads.
class PlainLeaf : public DisplayObject {
 public:
  Rectangle contentBounds() const override { return {0, 0, 20, 20}; }
  void renderContent(Canvas& canvas, double alpha) const override {
    Graphics g;
    g.beginFill(0x30FF60);
    g.drawRect(0, 0, 20, 20);
    canvas.drawGraphics(g, alpha);
  }
};
}  // namespace

TEST(Render, TallChangesAreDrawnInBandsWhereEverythingThereAllowsItWithTheSamePixels) {
  struct Case {
    const char* name;
    double leafY;  // where content that needs one thread stands (design units)
    bool leafVisible;
    double groupAlpha;  // below 1 the group is drawn as one layer
    int threads;
    bool banded;
  } cases[] = {
      {"pictures and shapes only", 0, false, 1, 4, true},
      {"unknown content away from the change", 950, true, 1, 4, true},
      {"unknown content in the change", 400, true, 1, 4, false},
      // A layer's picture starts at its band's first row, which samples what it holds apart.
      {"a translucent group in the change", 0, false, 0.6, 4, false},
      {"one thread", 0, false, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = std::make_shared<Stage>(200, 1000);
    stage->setDrawThreads(c.threads);
    auto backdrop = Bitmap::create(checker(50, 250), true);
    backdrop->setScaleX(4), backdrop->setScaleY(4);
    stage->addChild(backdrop);
    // A group of a turned picture and a shape, and a shape, both tall and moving.
    auto group = sampleTree();
    group->setScaleX(2), group->setScaleY(8);
    group->setAlpha(c.groupAlpha);
    stage->addChild(group);
    auto bar = Sprite::create();
    bar->graphics().beginFill(0x4050E0, 0.8);
    bar->graphics().drawEllipse(0, 0, 30, 700);
    bar->setY(150);
    stage->addChild(bar);
    auto leaf = std::make_shared<PlainLeaf>();
    leaf->setPosition(150, c.leafY);
    leaf->setVisible(c.leafVisible);
    stage->addChild(leaf);

    std::vector<uint32_t> frame(200 * 1000), whole(200 * 1000);
    stage->renderTo(frame.data(), 200, 1000);
    int worst = 0;
    bool banded = false;
    for (int step = 1; step <= 6; ++step) {
      group->setX(step * 7.3);
      bar->setX(step * 11.6);
      stage->renderTo(frame.data(), 200, 1000);
      banded = banded || stage->lastBands() > 1;
      stage->drawWhole(whole.data(), 200, 1000);
      for (size_t i = 0; i < frame.size(); ++i)
        for (int sh = 0; sh < 24; sh += 8)
          worst =
              std::max(worst, std::abs(int((frame[i] >> sh) & 255) - int((whole[i] >> sh) & 255)));
    }
    EXPECT_EQ(banded, c.banded);
    // An antialiased edge across a band's first or last row may round one level apart. A
    // band also starts a picture's sampling at its own row, which cairo places a 65536th of a
    // pixel apart: one step of a smoothed pixel's weights, two levels on the checker's edges.
    EXPECT_LE(worst, c.banded ? 2 : 1);
  }
}

namespace {
// Pixels made only when first asked for, as a compressed picture's are.
class SolidSource : public PictureSource {
 public:
  explicit SolidSource(int w, int h) : _w(w), _h(h) {}
  std::vector<uint32_t> decode() const override {
    return std::vector<uint32_t>(size_t(_w) * _h, 0xFF8040C0u);
  }
  std::string_view compressed() const override { return "solid"; }

 private:
  int _w, _h;
};
}  // namespace

TEST(Render, ReadyingABandedFrameDecodesExactlyThePicturesItsDrawingReads) {
  // The band drawn is rows 100 to 200 of a 200 x 400 frame.
  const Rectangle band{0, 100, 200, 100};
  auto root = Sprite::create();
  struct Placed {
    const char* name;
    std::shared_ptr<BitmapData> data;
  };
  std::vector<Placed> placed;
  auto put = [&](const char* name, const SpritePtr& parent, double x, double y) {
    auto data = std::make_shared<BitmapData>(10, 10, false, std::make_shared<SolidSource>(10, 10));
    auto bitmap = Bitmap::create(data, true);
    bitmap->setPosition(x, y);
    parent->addChild(bitmap);
    placed.push_back({name, data});
  };
  put("inside", root, 20, 150);
  put("under a pixel above: smoothing reaches in", root, 40, 89.5);
  put("three pixels below", root, 60, 203);
  auto scaled = Sprite::create();
  scaled->setScaleY(10);  // y 80..180 on the frame
  scaled->setRotation(0.5);
  root->addChild(scaled);
  put("scaled and turned into the band", scaled, 80, 8);
  auto clipped = Sprite::create();
  clipped->setClipRect(Rectangle{0, 0, 5, 5});  // a clip hides it but does not cull it
  root->addChild(clipped);
  put("clipped away, inside", clipped, 100, 120);
  auto faint = Sprite::create();
  faint->setAlpha(0.5);  // a single leaf: no layer of its own
  root->addChild(faint);
  put("translucent alone", faint, 120, 160);
  auto hidden = Sprite::create();
  hidden->setVisible(false);
  root->addChild(hidden);
  put("hidden", hidden, 140, 150);
  auto layered = Sprite::create();
  layered->setAlpha(0.5);
  layered->setY(300);  // away from the band
  root->addChild(layered);
  put("in a layer away from the band", layered, 0, 0);
  put("in a layer away from the band, too", layered, 20, 0);

  ASSERT_TRUE(Renderer::prepareConcurrentDraw(*root, Matrix(), band));
  std::set<const BitmapData*> ready;
  for (const Placed& p : placed)
    if (p.data->decoded()) ready.insert(p.data.get());
  RecordingCanvas canvas(band);
  Renderer::render(*root, canvas, Matrix());
  std::set<const BitmapData*> drawn;
  for (const auto& op : canvas.ops)
    if (op.kind == RecordingCanvas::Op::Bitmap) drawn.insert(op.bitmap);
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(ready.count(p.data.get()), drawn.count(p.data.get()));
  }
  EXPECT_EQ(drawn.size(), 5u);

  // A layer reaching into the band sends the frame to one thread.
  layered->setY(150);
  EXPECT_FALSE(Renderer::prepareConcurrentDraw(*root, Matrix(), band));
}

// The stage's colour is left out under a first picture that is opaque and fills the redrawn
// rows; wherever that does not hold, it shows through as in a whole redraw.
TEST(Render, APartRedrawnOverAnOpaqueBackgroundHasTheWholeRedrawsPixels) {
  struct Case {
    const char* name;
    bool opaque;
    double alpha, scale, rotation;
  } cases[] = {
      {"opaque and filling", true, 1, 4, 0},
      {"translucent picture", false, 1, 4, 0},
      {"faded", true, 0.5, 4, 0},
      {"short of the edges", true, 1, 3.9, 0},
      {"turned", true, 1, 4.2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = std::make_shared<Stage>(200, 1000);
    stage->setDrawThreads(1);
    stage->setColor(0xD02020);
    auto pixels = checker(50, 250);
    auto backdrop =
        Bitmap::create(c.opaque ? pixels
                                : std::make_shared<BitmapData>(
                                      50, 250, true, std::vector<uint32_t>(50 * 250, 0x80102030u)),
                       true);
    backdrop->setScaleX(c.scale), backdrop->setScaleY(c.scale);
    backdrop->setRotation(c.rotation);
    backdrop->setAlpha(c.alpha);
    stage->addChild(backdrop);
    auto moving = sampleTree();
    stage->addChild(moving);
    std::vector<uint32_t> frame(200 * 1000, 0xFF00FF00u), whole(200 * 1000);
    stage->renderTo(frame.data(), 200, 1000);
    // What the frame held before is anything but the stage's colour: a part redrawn without
    // clearing it shows that.
    for (int step = 1; step <= 3; ++step) {
      std::fill(frame.begin(), frame.begin() + 200 * 400, 0xFF00FF00u);
      moving->setX(step * 9.5);
      const Rectangle redrawn = stage->renderTo(frame.data(), 200, 1000);
      ASSERT_FALSE(redrawn.isEmpty());
      ASSERT_LT(redrawn.height, 1000);
      stage->drawWhole(whole.data(), 200, 1000);
      // A part redrawn may round a smoothed edge a few levels apart from a whole redraw (a
      // turned picture's most); a colour left from before is far from it.
      int worst = 0;
      for (int y = int(redrawn.y); y < int(redrawn.bottom()); ++y)
        for (int x = 0; x < 200; ++x)
          for (int sh = 0; sh < 24; sh += 8)
            worst = std::max(worst, std::abs(int((frame[size_t(y) * 200 + x] >> sh) & 255) -
                                             int((whole[size_t(y) * 200 + x] >> sh) & 255)));
      EXPECT_LE(worst, 3) << "step " << step;
    }
  }
}
