/*
 * Checks the card art generator on three points: how titles are fitted, whether faces come out the
 * same twice, and where hands land. Titles go through CardFrame::fitTitle with the shared title
 * font, and the returned size, tracking, plaque edge and fit flag are held against the CardFrame
 * constants. Scenes written as one line are split by describe, then drawn by CardFace into cairo
 * surfaces that the test has to destroy itself. For arms, a target is set on a Person and handAt
 * is read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <cairo.h>

#include "CardDescription.h"
#include "CardFace.h"
#include "CardFrame.h"
#include "DeckTexts.h"
#include "FontLibrary.h"
#include "Person.h"

using artgen::CardFrame;

namespace {

// Loaded on first use and shared from then on, so the fonts are read once per run. The path is
// fixed at compile time by a macro.
const artgen::FontLibrary& fonts() {
  static const artgen::FontLibrary library(SOLTARIN_SOURCE_DIR "/resources/fonts");
  return library;
}

// Room for text inside the plaque, which is symmetric: the left edge plus its margin comes off
// both sides. An edge left of kPlaqueX0 means the plaque was widened, and a widened plaque has its
// own margin.
double textRoom(const CardFrame::Title& t) {
  const double margin =
      t.plaqueX0 < CardFrame::kPlaqueX0 ? CardFrame::kWidePlaqueMargin : CardFrame::kTitleMargin;
  return CardFrame::kWidth - 2 * (t.plaqueX0 + margin);
}

// Splits a scene line at its first space: comma-separated motifs before it, key=value words after
// it. "a,b k=1" gives the motifs a and b and the parameter k with the text "1".
artgen::CardDescription describe(int number, const std::string& line) {
  artgen::CardDescription d;
  d.number = number;
  const size_t sp = line.find(' ');
  std::string motifs = line.substr(0, sp), rest = sp == std::string::npos ? "" : line.substr(sp);
  // For "moon,pines" the start moves 0, 5, 11 and the loop ends past size 10. Because of the <=,
  // an empty motif text still adds one empty motif.
  for (size_t from = 0; from <= motifs.size();) {
    const size_t comma = std::min(motifs.find(',', from), motifs.size());
    d.motifs.push_back(motifs.substr(from, comma - from));
    from = comma + 1;
  }
  for (size_t from = 0; from < rest.size();) {
    const size_t a = rest.find_first_not_of(' ', from);
    if (a == std::string::npos) break;
    const size_t b = std::min(rest.find(' ', a), rest.size());
    const std::string kv = rest.substr(a, b - a);
    // A word without '=' becomes its own key and value, since npos + 1 wraps to 0. A repeated key
    // keeps its last value.
    d.params[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    from = b;
  }
  return d;
}

}  // namespace

TEST(Artgen, LongTitlesKeepTheOneSizeAndGiveUpTrackingThenPlaqueWidth) {
  ASSERT_TRUE(fonts().ok());
  const artgen::Font& font = fonts().title();
  struct Case {
    const char* title;
    bool tighter, wider, fits;
  };
  const Case cases[] = {
      {"Rest", false, false, true},
      {"Kindred Hearts", false, false, true},
      {"Archangel of the Sun", false, false, true},
      {"Archangel of the Garden", true, false, true},
      {"Archangel of the Garden and of the Sun", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const CardFrame::Title t = CardFrame::fitTitle(font, c.title);
    EXPECT_EQ(t.size, CardFrame::kTitleSize);
    EXPECT_EQ(t.tracking < CardFrame::kTitleTracking, c.tighter);
    EXPECT_EQ(t.plaqueX0 < CardFrame::kPlaqueX0, c.wider);
    EXPECT_EQ(t.fits, c.fits);
    // Both limits hold for the title that does not fit as well: fitting gives up there instead of
    // going past them.
    EXPECT_GE(t.tracking, CardFrame::kTightestTracking);
    EXPECT_GE(t.plaqueX0, CardFrame::kWidestPlaqueX0);
    // Ties the reported width to a fresh measurement, so the room check below speaks of the real
    // text.
    EXPECT_NEAR(t.width, font.measure(c.title, t.size, t.tracking), 1e-6);
    if (c.fits) {
      EXPECT_LE(t.width, textRoom(t) + 1e-6);
    }
  }
}

TEST(Artgen, EveryTitleOfTheDeckFitsOnOneLineAtTheOneSizeOnPlaquesOfOneWidth) {
  artgen::DeckTexts texts;
  std::string error;
  ASSERT_TRUE(texts.load(SOLTARIN_SOURCE_DIR "/resources/CardsTexts.xml", &error)) << error;
  for (int n = 1; n <= 44; ++n) {
    const std::string title = texts.title(n);
    // An empty title would fit trivially and hide a gap in the texts.
    ASSERT_FALSE(title.empty()) << n;
    const CardFrame::Title t = CardFrame::fitTitle(fonts().title(), title);
    EXPECT_TRUE(t.fits) << n << " " << title;
    EXPECT_EQ(t.size, CardFrame::kTitleSize) << title;
    // Stricter than fitting: a title that needs the wider plaque fails here, even if it then fits.
    EXPECT_EQ(t.plaqueX0, CardFrame::kPlaqueX0) << title;
  }
}

// A title that cannot fit is reported, so the build stops instead of shipping a smaller or
// clipped title; a face that fits is drawn the same way every time, bytes included.
TEST(Artgen, FacesAreRepeatableAndATitleTooLongIsReported) {
  artgen::CardFace face(fonts());
  const artgen::CardDescription still =
      describe(5,
               "moon,mountains,pines,mirror,reeds sky=night horizon=0.56 moon.at=0.5,0.2 "
               "pines.dy=-0.045 seed=505");
  std::string warning;
  // Both renders use the same CardFace, so anything the first one left behind in it would show up
  // as a difference.
  cairo_surface_t* a = face.render(still, "Still Water", "Blue", &warning);
  cairo_surface_t* b = face.render(still, "Still Water", "Blue", &warning);
  EXPECT_TRUE(warning.empty()) << warning;
  // Whole rows are compared by stride, padding included.
  const int stride = cairo_image_surface_get_stride(a), h = cairo_image_surface_get_height(a);
  EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                        static_cast<size_t>(stride) * h),
            0);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);

  cairo_surface_t* c =
      face.render(still, "Archangel of the Garden and of the Sun", "Blue", &warning);
  EXPECT_NE(warning.find("does not fit"), std::string::npos);
  cairo_surface_destroy(c);

  // Emptied so that what is found below comes from this render.
  warning.clear();
  cairo_surface_destroy(face.render(describe(6, "nosuchmotif seed=6"), "Rest", "Blue", &warning));
  EXPECT_NE(warning.find("unknown motif 'nosuchmotif'"), std::string::npos);
}

// Hands go where the scene puts them (so joined hands meet); out of reach, the arm stretches a
// little and then stops short, pointing at its target.
TEST(Artgen, ArmsReachTheirHandsPlaces) {
  artgen::Person p;
  p.x = 100;
  p.y = 100;
  p.height = 200;
  const auto sh = p.shoulder(1);
  struct Case {
    double dx, dy;  // from the right shoulder, in heights
    bool reached;
  };
  // With a height of 200, {0.35, 0} puts the target 70 units away and is reached, while {0.6, 0.2}
  // puts it about 126 away and is not.
  const Case cases[] = {{0.1, 0.25, true},  {0.3, 0.05, true},  {0.0, -0.3, true},
                        {0.35, 0.0, true},  {0.6, 0.2, false},  {0.0, 0.0, true},
                        {-0.1, 0.15, true}, {-0.8, -0.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    const artgen::Person::Point target{sh.x + c.dx * p.height, sh.y + c.dy * p.height};
    p.rightHand = target;
    const auto hand = p.handAt(1);
    // The {0, 0} case puts the target on the shoulder itself, where a direction of zero length
    // could turn into NaN.
    ASSERT_TRUE(std::isfinite(hand.x) && std::isfinite(hand.y));
    const double miss = std::hypot(hand.x - target.x, hand.y - target.y);
    if (c.reached) {
      EXPECT_LT(miss, 1e-6);
    } else {
      EXPECT_GT(miss, 1.0);
      // Stopped short on the line from the shoulder towards the target.
      const double cross =
          (hand.x - sh.x) * (target.y - sh.y) - (hand.y - sh.y) * (target.x - sh.x);
      // The cross product over the target's distance is how far the hand lies off the line;
      // dividing by the height makes it relative to the figure.
      EXPECT_NEAR(cross / (std::hypot(target.x - sh.x, target.y - sh.y) * p.height), 0, 1e-9);
    }
  }
  // An unplaced hand hangs at the side, below the shoulder.
  p.rightHand.reset();
  EXPECT_GT(p.handAt(1).y, sh.y);
  EXPECT_GT(p.handAt(1).x, p.x);
}
