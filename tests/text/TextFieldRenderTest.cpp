/*
 * Draws text fields into bitmaps and recording canvases, then checks the pixels, the recorded
 * operations and the stage's redraw flag. Fields come from one helper that sets size and HTML, and
 * another helper reduces a bitmap to the box around its ink, so placement, clipping and scaling
 * can be tested without reference images. The caching test depends on its order: each render is
 * compared with the picture left by the one before, first on a stage and finally off it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/display/RecordingCanvas.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

// Bounding box of the pixels that are not fully transparent; empty when there is none.
Rectangle inkBounds(const BitmapData& b) {
  // The minima start one past the last column and row and the maxima at -1, so the first inked
  // pixel sets all four.
  int l = b.width(), t = b.height(), r = -1, bt = -1;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), bt = std::max(bt, y);
      }
  // Still -1 means no pixel had any alpha; without this return the box would get a negative size.
  if (r < 0) return {};
  // The maxima are inclusive, hence the + 1: ink in columns 20 to 119 is 100 wide.
  return {double(l), double(t), double(r - l + 1), double(bt - t + 1)};
}

TextFieldPtr sample(const std::string& html, double w, double h) {
  auto tf = TextField::create();
  tf->setWidth(w);
  tf->setHeight(h);
  tf->setHtmlText(html);
  return tf;
}

// Long enough at size 30 to overrun a 200-wide box, which the clipping check needs.
const char* kHtml =
    "<font face='Times New Roman' size='30' color='#C02020'>The Star <b>shines</b> <i>on</i> "
    "<u>you</u> tonight, far beyond the edge of this box</font>";

}  // namespace

TEST(TextFieldRender, InkStaysInsideTheBoxWhereverTheFieldIsDrawn) {
  auto tf = sample(kHtml, 200, 60);
  // This lies outside the 320 x 140 picture, so applying it would leave no ink and fail the
  // assertion below.
  tf->setPosition(999, 999);  // the field's own position is not applied by draw()
  BitmapData pic(320, 140, true, 0);
  pic.draw(*tf, Matrix::translation(50, 30));
  Rectangle ink = inkBounds(pic);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 50 + 2 - 1);  // the gutter, less antialiasing
  EXPECT_GE(ink.top(), 30 + 2 - 1);
  EXPECT_LE(ink.right(), 250);  // the long line is cut at the box
  EXPECT_LE(ink.bottom(), 90);
  // Ink within 10 pixels of the right edge shows that the text really reaches the cut; a short
  // line would pass the upper bound untested.
  EXPECT_GT(ink.right(), 240);
  // The ink is the text's colour.
  int reddish = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      uint32_t p = pic.getPixel32(x, y);
      // Counts only fully opaque pixels, since blended edges are less reliable. The text's
      // 0xC02020 has red 192 and green 32, inside both limits.
      if ((p >> 24) == 255) reddish += ((p >> 16) & 255) > 150 && ((p >> 8) & 255) < 80;
    }
  EXPECT_GT(reddish, 100);
}

TEST(TextFieldRender, BackgroundAndBorderFillTheBoxOnly) {
  auto tf = sample("", 100, 40);
  tf->setBackground(true);
  tf->setBackgroundColor(0x2040FF);
  tf->setBorder(true);
  tf->setBorderColor(0xFF0000);
  BitmapData pic(200, 100, true, 0);
  pic.draw(*tf, Matrix::translation(20, 10));
  EXPECT_EQ(inkBounds(pic), (Rectangle{20, 10, 100, 40}));
  // The middle of the box shows the background; the next check, in its leftmost column, shows the
  // border drawn over it.
  EXPECT_EQ(pic.getPixel32(70, 30), 0xFF2040FFu);
  EXPECT_EQ(pic.getPixel32(20, 30), 0xFFFF0000u);
  // Nothing at all to draw: nothing is drawn.
  auto empty = sample("", 100, 40);
  RecordingCanvas canvas;
  Renderer::render(*empty, canvas, {}, false);
  EXPECT_TRUE(canvas.ops.empty());
}

TEST(TextFieldRender, TheSameTextGivesTheSamePixels) {
  auto a = sample(kHtml, 300, 120);
  auto b = sample(kHtml, 300, 120);
  BitmapData pa(300, 120, true, 0), pb(300, 120, true, 0), again(300, 120, true, 0);
  pa.draw(*a);
  pb.draw(*b);
  again.draw(*a);
  // Two blank pictures would also compare equal, so ink is required first.
  ASSERT_FALSE(inkBounds(pa).isEmpty());
  EXPECT_EQ(std::memcmp(pa.data(), pb.data(), size_t(pa.stride()) * pa.height()), 0);
  EXPECT_EQ(std::memcmp(pa.data(), again.data(), size_t(pa.stride()) * pa.height()), 0);
}

TEST(TextFieldRender, ThePictureIsMadeAtTheShownScaleAndKeptUntilTextOrScaleChange) {
  auto stage = std::make_shared<Stage>();
  auto tf = sample(kHtml, 200, 60);
  stage->addChild(tf);
  RecordingCanvas canvas({0, 0, 2000, 2000});
  // The fractions exercise rounding: 200 x 1.6875 = 337.5 becomes 338 pixels, and the offset 10.3,
  // 20.6 becomes 10, 21.
  Matrix stretched{1.6875, 0, 0, 2, 10.3, 20.6};
  Renderer::render(*tf, canvas, stretched, false);
  ASSERT_EQ(canvas.ops.size(), 1u);
  const BitmapData* pic = canvas.ops[0].bitmap;
  ASSERT_EQ(pic, tf->cachedPicture());
  EXPECT_EQ(pic->width(), 338);  // 200 x 1.6875, whole pixels
  EXPECT_EQ(pic->height(), 120);
  // Drawn one picture pixel per device pixel, on whole device pixels.
  EXPECT_EQ(canvas.ops[0].transform, Matrix::translation(10, 21));
  // A picture is told apart by its pixels' address and version.
  auto stamp = [&] { return std::make_pair(tf->cachedPicture(), tf->cachedPicture()->version()); };
  auto first = stamp();

  Renderer::render(*tf, canvas, stretched, false);
  EXPECT_EQ(stamp(), first);  // kept

  tf->setHtmlText("<font size='30'>changed</font>");
  Renderer::render(*tf, canvas, stretched, false);
  auto second = stamp();
  EXPECT_NE(second, first);

  // Only the scale differs from the previous render, so the new stamp can't be due to a text
  // change.
  Renderer::render(*tf, canvas, Matrix::scaling(1, 1), false);
  EXPECT_EQ(tf->cachedPicture()->width(), 200);
  EXPECT_NE(stamp(), second);

  // Turned: drawn through the turned transform, scaled back from the picture's pixels.
  canvas.ops.clear();
  Matrix turned = Matrix::compose(0, 0, 2, 2, 90);
  Renderer::render(*tf, canvas, turned, false);
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(tf->cachedPicture()->width(), 400);
  // The picture is 400 x 120 for a 200 x 60 field, so its far corner must land where the field's
  // own far corner does, which takes a factor of one half before the turn.
  Point corner = canvas.ops[0].transform.apply(Point{400, 120});
  Point expected = turned.apply(Point{200, 60});
  EXPECT_NEAR(corner.x, expected.x, 1e-9);
  EXPECT_NEAR(corner.y, expected.y, 1e-9);

  // Off the stage, drawn into a picture that keeps the result: no copy stays with the field.
  stage->removeChild(tf.get());
  BitmapData pic2(200, 60, true, 0);
  pic2.draw(*tf);
  EXPECT_EQ(tf->cachedPicture(), nullptr);
  EXPECT_FALSE(inkBounds(pic2).isEmpty());
}

TEST(TextFieldRender, ScaledDrawingIsTheSameTextAtMoreResolution) {
  auto tf = sample(kHtml, 200, 60);
  BitmapData one(200, 60, true, 0), two(400, 120, true, 0);
  one.draw(*tf);
  two.draw(*tf, Matrix::scaling(2, 2));
  // One pixel of edge blur in the small picture spans two in the large one, hence the tolerance of
  // 2 below.
  Rectangle a = inkBounds(one), b = inkBounds(two);
  ASSERT_FALSE(a.isEmpty());
  // Same layout, twice the pixels: the ink box doubles, within antialiasing.
  EXPECT_NEAR(b.left(), 2 * a.left(), 2);
  EXPECT_NEAR(b.top(), 2 * a.top(), 2);
  EXPECT_NEAR(b.right(), 2 * a.right(), 2);
  EXPECT_NEAR(b.bottom(), 2 * a.bottom(), 2);
}

TEST(TextFieldRender, VisibleChangesAskTheStageForARedraw) {
  auto stage = std::make_shared<Stage>();
  auto tf = sample("a", 100, 40);
  stage->addChild(tf);
  // Renders a frame and marks it done, returning true once the stage has no redraw pending.
  auto settle = [&] {
    std::vector<uint32_t> frame(64 * 96);
    stage->renderTo(frame.data(), 64, 96);
    stage->markRendered();
    return !stage->needsRedraw();
  };
  // The changes build on one another, so order matters: border and background are switched on
  // before their colours change, which makes the colour changes visible.
  const std::function<void()> changes[] = {
      [&] { tf->setText("b"); },
      [&] { tf->setHtmlText("<b>b</b>"); },
      [&] { tf->setWidth(120); },
      [&] { tf->setHeight(50); },
      [&] { tf->setWordWrap(true); },
      [&] { tf->setAutoSize(TextField::AutoSize::Left); },
      [&] { tf->setBorder(true); },
      [&] { tf->setBorderColor(0xFF0000); },
      [&] { tf->setBackground(true); },
      [&] { tf->setBackgroundColor(0x00FF00); },
      [&] { tf->setTextFormat(TextFormat{.color = 0x0000FF}); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    // Settling before each change ensures that the flag seen afterwards was raised by that change
    // and not left by an earlier one.
    ASSERT_TRUE(settle());
    changes[i]();
    EXPECT_TRUE(stage->needsRedraw()) << "change " << i;
  }
}
