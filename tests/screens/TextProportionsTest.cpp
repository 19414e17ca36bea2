#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

namespace {

using platform::DisplayObject;
using platform::Matrix;
using platform::Rectangle;

// Extent of ink along one axis, to a fraction of a pixel: between the two places where the
// coverage first and last crosses one half, found between neighbouring pixels.
double extent(const std::vector<double>& c) {
  const size_t n = c.size();
  size_t first = 0;
  while (first < n && c[first] < 0.5) ++first;
  if (first == n) return 0;
  size_t last = n - 1;
  while (c[last] < 0.5) --last;
  const double before = first > 0 ? c[first - 1] : 0, after = last + 1 < n ? c[last + 1] : 0;
  const double left = double(first) - (c[first] - 0.5) / (c[first] - before);
  const double right = double(last) + (c[last] - 0.5) / (c[last] - after);
  return right - left;
}

struct Ink {
  double width = 0, height = 0;
  double ratio() const { return height > 0 ? width / height : 0; }
};

// Ink of a picture given as a coverage per pixel (0 to 1).
Ink inkOf(int w, int h, const std::function<double(int, int)>& coverage) {
  std::vector<double> cols(size_t(w), 0), rows(size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double c = std::clamp(coverage(x, y), 0.0, 1.0);
      cols[size_t(x)] = std::max(cols[size_t(x)], c);
      rows[size_t(y)] = std::max(rows[size_t(y)], c);
    }
  return {extent(cols), extent(rows)};
}

double luminance(uint32_t p) {
  return 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
}

// Labels and text fields measured in device pixels on the screens of four devices whose
// stretch of the design space differs on the two axes.
class TextProportionsTest : public ScreensFixture, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    fitScreen = true;
    ASSERT_TRUE(boot(GetParam()));
  }

  Matrix deviceMatrix(const DisplayObject& o) {
    const auto& stage = host().stage();
    return o.concatenatedMatrix().concat(stage.stretch(host().frameWidth(), host().frameHeight()));
  }

  // The box a text object lays its text in, in its own space: a field's box, a label's picture.
  static std::optional<Rectangle> boxOf(const DisplayObject& o) {
    if (auto* t = dynamic_cast<const platform::TextField*>(&o))
      return Rectangle{0, 0, t->boxWidth(), t->boxHeight()};
    if (auto* l = dynamic_cast<const larkmoss::ui::BitmapTF*>(&o))
      if (l->bitmapData()) return l->bitmapData()->rect();
    return std::nullopt;
  }

  // Every text field and label that shows on the stage now.
  void shownTexts(const DisplayObject& o, std::vector<const DisplayObject*>& out) {
    if (!o.visible() || o.alpha() <= 0) return;
    if (boxOf(o)) {
      auto* t = dynamic_cast<const platform::TextField*>(&o);
      auto* l = dynamic_cast<const larkmoss::ui::BitmapTF*>(&o);
      if ((t && !t->text().empty()) || (l && !l->text().empty())) out.push_back(&o);
      return;
    }
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o)) {
      for (auto& child : c->children()) shownTexts(*child, out);
    }
    if (auto* b = dynamic_cast<const platform::SimpleButton*>(&o)) {
      if (b->upState()) shownTexts(*b->upState(), out);
    }
  }

  // Ink of `o` drawn alone through `m` into a picture with room around its box; `inside`
  // says whether all of it lies in the box.
  static Ink drawnAlone(const DisplayObject& o, const Rectangle& box, const Matrix& m,
                        bool& inside) {
    const Rectangle device = m.apply(box);
    const int margin = 24;
    const int w = int(std::ceil(device.width)) + 2 * margin;
    const int h = int(std::ceil(device.height)) + 2 * margin;
    platform::BitmapData alone(w, h, true, 0);
    alone.draw(o, m.concat(Matrix::translation(margin - device.x, margin - device.y)),
               platform::StageQuality::Low, true);
    inside = true;
    Ink ink = inkOf(w, h, [&](int x, int y) {
      const double c = (alone.getPixel32(x, y) >> 24) / 255.0;
      if (c > 0.1 && (x < margin - 1 || x > margin + device.width + 1 || y < margin - 1 ||
                      y > margin + device.height + 1))
        inside = false;
      return c;
    });
    return ink;
  }

  // Every text of the screen: its ink stays inside its box, and a line of it shows at one
  // scale on both axes, the same ink as its field drawn unstretched at the smaller scale.
  void expectTrueTextsInsideTheirBoxes(const std::string& screen) {
    host().renderFrame(true);
    std::vector<const DisplayObject*> texts;
    shownTexts(host().stage(), texts);
    for (const DisplayObject* o : texts) {
      const Rectangle box = *boxOf(*o);
      const Matrix m = deviceMatrix(*o);
      if (m.b != 0 || m.c != 0) continue;
      if (!m.apply(box).intersects(
              {0, 0, double(host().frameWidth()), double(host().frameHeight())}))
        continue;
      auto* label = dynamic_cast<const larkmoss::ui::BitmapTF*>(o);
      const platform::TextField& field =
          label ? *label->textfield : dynamic_cast<const platform::TextField&>(*o);
      SCOPED_TRACE((screen + " \"" + field.text() + "\"").substr(0, 100));
      ++checked;

      bool inside = false;
      const Ink shown = drawnAlone(*o, box, m, inside);
      EXPECT_TRUE(inside);
      if (field.numLines() != 1) continue;
      // The field drawn unstretched at the smaller of the two scales it is shown at.
      const double one = std::min(std::abs(m.a), std::abs(m.d));
      bool unused = false;
      const Ink uniform = drawnAlone(field, {0, 0, field.boxWidth(), field.boxHeight()},
                                     Matrix::scaling(one, one), unused);
      EXPECT_NEAR(shown.width, uniform.width, 1.5 + 0.02 * uniform.width);
      EXPECT_NEAR(shown.height, uniform.height, 1.5 + 0.02 * uniform.height);
    }
  }
  int checked = 0;

  void openReadingsMenu() {
    auto c = centreOf(*app::ScreenIntro::instance().mainButtons().at("btnReading"));
    host().tap(c.x, c.y);
    host().advance(0.6);
  }
};

TEST_P(TextProportionsTest, ALabelsInkHasItsFontsOwnProportions) {
  openReadingsMenu();
  auto button = app::ScreenIntro::instance().readingButtons().at("btnReading1");
  auto* up = dynamic_cast<platform::DisplayObjectContainer*>(button->upState().get());
  ASSERT_TRUE(up && up->numChildren() > 1);
  auto* label = dynamic_cast<larkmoss::ui::BitmapTF*>(up->getChildAt(1));
  ASSERT_TRUE(label);
  ASSERT_EQ(label->text(), "1 CARD");

  // The label on the screen: coverage from the frame with it and without it.
  host().renderFrame(true);
  const std::vector<uint32_t> with(host().frame().begin(), host().frame().end());
  label->setVisible(false);
  host().renderFrame(true);
  const std::vector<uint32_t> without(host().frame().begin(), host().frame().end());
  label->setVisible(true);
  const Rectangle d = deviceMatrix(*label).apply(label->bitmapData()->rect());
  const int x0 = std::max(0, int(d.x) - 2), y0 = std::max(0, int(d.y) - 2);
  const int x1 = std::min(host().frameWidth(), int(std::ceil(d.x + d.width)) + 2);
  const int y1 = std::min(host().frameHeight(), int(std::ceil(d.y + d.height)) + 2);
  const double textLuminance = luminance(0x434343);
  const Ink shown = inkOf(x1 - x0, y1 - y0, [&](int x, int y) {
    const size_t i = size_t(y + y0) * size_t(host().frameWidth()) + size_t(x + x0);
    const double bg = luminance(without[i]);
    return bg - textLuminance > 1 ? (bg - luminance(with[i])) / (bg - textLuminance) : 0;
  });

  // The same text drawn at one scale on both axes, large.
  const double scale = 4;
  const auto& field = *label->textfield;
  const int w = int(std::ceil(field.boxWidth() * scale));
  const int h = int(std::ceil(field.boxHeight() * scale));
  platform::BitmapData own(w, h, true, 0);
  own.draw(field, Matrix::scaling(scale, scale));
  const Ink font = inkOf(w, h, [&](int x, int y) { return (own.getPixel32(x, y) >> 24) / 255.0; });

  SCOPED_TRACE(std::string(GetParam()) + ": " + std::to_string(shown.width) + " x " +
               std::to_string(shown.height) + " on screen, " + std::to_string(font.width) + " x " +
               std::to_string(font.height) + " drawn alone");
  ASSERT_GT(shown.height, 10);
  EXPECT_NEAR(shown.ratio(), font.ratio(), 0.03 * font.ratio());
}

TEST_P(TextProportionsTest, EveryTextOfEveryScreenStaysInsideItsBox) {
  expectTrueTextsInsideTheirBoxes("main menu");
  openReadingsMenu();
  expectTrueTextsInsideTheirBoxes("readings menu");

  auto& reading = app::ScreenDrawCard::instance();
  reading.showScreen();
  reading.showReading(2, "12,-5,30", "");
  host().advance(2.5);
  expectTrueTextsInsideTheirBoxes("three cards laid out");

  app::ScreenDrawCard::instance().hideScreen();
  auto& about = app::ScreenAbout::instance();
  about.showScreen();
  host().advance(1.5);
  expectTrueTextsInsideTheirBoxes("about");
  about.hideScreen();

  auto& browse = app::ScreenBrowseCards::instance();
  browse.showScreen();
  host().advance(1);
  expectTrueTextsInsideTheirBoxes("browse");
  browse.hideScreen();

  auto& journal = app::ScreenJournal::instance();
  journal.showScreen();
  host().advance(1);
  expectTrueTextsInsideTheirBoxes("journal");
  EXPECT_GT(checked, 10);
}

INSTANTIATE_TEST_SUITE_P(Profiles, TextProportionsTest,
                         stretchedProfiles(), profileCaseName);

}  // namespace
