/*
 * Checks the string helpers and the random-number helpers by their results alone. The string tests
 * compare each output with a literal. The number tests either replace the random source by a fixed
 * function, so that a draw has one right answer, or seed the generator and look at real draws.
 * Source and seed belong to MathTools itself, not to an object, so the fixture resets the source
 * after each number test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "larkmoss/tools/MathTools.h"
#include "larkmoss/tools/StringTools.h"

using larkmoss::tools::MathTools;
using larkmoss::tools::StringTools;

namespace {

TEST(StringToolsTest, ReplacesEveryOccurrenceAsPlainText) {
  struct Case {
    const char* str;
    const char* search;
    const char* replace;
    const char* result;
  };
  // Matches are taken left to right and don't overlap: in "aaa" the first two letters become "b"
  // and the last "a" stays, giving "ba". An empty search text changes nothing.
  const Case cases[] = {
      {"one\\ntwo\\nthree", "\\n", "\n", "one\ntwo\nthree"},
      {"nothing here", "\\n", "\n", "nothing here"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      {"#434343 and #434343", "#434343", "#FFFFFF", "#FFFFFF and #FFFFFF"},
      {"a.b.c", ".", "", "abc"},
      {"(x)*", "(x)*", "y", "y"},
      {"abc", "", "-", "abc"},
      {"", "x", "y", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str);
    EXPECT_EQ(StringTools::strReplace(c.str, c.search, c.replace), c.result);
  }
}

TEST(StringToolsTest, CleanHtmlDropsOnlyTheAngleBrackets) {
  EXPECT_EQ(StringTools::cleanHtml("<b>x</b>"), "bx/b");
  EXPECT_EQ(StringTools::cleanHtml("a < b > c"), "a  b  c");
  EXPECT_EQ(StringTools::cleanHtml("été"), "été");
}

TEST(StringToolsTest, FindsOnlyExactMatches) {
  const std::vector<std::string> langs = {"en", "fr"};
  EXPECT_TRUE(StringTools::findStringInArray("fr", langs));
  EXPECT_TRUE(StringTools::findStringInVector("en", langs));
  EXPECT_FALSE(StringTools::findStringInArray("FR", langs));
  EXPECT_FALSE(StringTools::findStringInArray("fr-FR", langs));
  EXPECT_FALSE(StringTools::findStringInArray("", {}));
}

class MathToolsTest : public testing::Test {
 protected:
  void TearDown() override { MathTools::setRandomSource(nullptr); }
};

TEST_F(MathToolsTest, MapsTheUniformSourceOntoWholeNumbers) {
  struct Case {
    double r, low, high, result;
  };
  // The results fit low + floor(r * (high - low + 1)): for 0.99999 in 1..44 that is 1 +
  // floor(43.99956) = 44, so the upper end is reachable but never passed.
  const Case cases[] = {
      {0.0, 0, 1, 0},  {0.4999, 0, 1, 0},    {0.5, 0, 1, 1},  {std::nextafter(1.0, 0.0), 0, 1, 1},
      {0.0, 1, 44, 1}, {0.99999, 1, 44, 44}, {0.5, -3, 3, 0}, {0.0, 5, 5, 5},
  };
  for (const Case& c : cases) {
    MathTools::setRandomSource([r = c.r] { return r; });
    EXPECT_EQ(MathTools::randomNumber(c.low, c.high), c.result)
        << "r=" << c.r << " in " << c.low << ".." << c.high;
  }
  MathTools::setRandomSource([] { return 0.75; });
  EXPECT_EQ(MathTools::randomNumber(), 1);
}

TEST_F(MathToolsTest, ACoinIsZeroOrOneAboutHalfOfTheTime) {
  MathTools::seed(20150307);
  std::map<double, int> seen;
  for (int i = 0; i < 10000; ++i) {
    double r = MathTools::random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++seen[MathTools::randomNumber(0, 1)];
  }
  // This comes before the reads below because seen[0] would itself add a missing key.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 5000, 300);
  EXPECT_NEAR(seen[1], 5000, 300);
}

TEST_F(MathToolsTest, TheSameSeedGivesTheSameDraws) {
  MathTools::seed(7);
  double a = MathTools::random(), b = MathTools::random();
  MathTools::seed(7);
  EXPECT_EQ(MathTools::random(), a);
  EXPECT_EQ(MathTools::random(), b);
}

}  // namespace
