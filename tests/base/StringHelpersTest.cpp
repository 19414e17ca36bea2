/*
 * Pins down the edge cases of the string helpers: text outside ASCII, empty input, affixes longer
 * than the text, and empty fields when splitting.
 */
#include "platform/base/StringHelpers.h"

#include <gtest/gtest.h>

using platform::StringHelpers;

TEST(StringHelpers, LowerAndTrimLeaveAnythingButAsciiAlone) {
  EXPECT_EQ(StringHelpers::lower("Assets/CARD.JPG"), "assets/card.jpg");
  EXPECT_EQ(StringHelpers::lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");  // "ÉTÉ": É stays
  // Only the ends are trimmed; the space between the letters stays.
  EXPECT_EQ(StringHelpers::trim(" \t\r\n a b \n"), "a b");
  EXPECT_EQ(StringHelpers::trim(" \t "), "");
  EXPECT_EQ(StringHelpers::trim(""), "");
}

TEST(StringHelpers, PrefixesAndSuffixes) {
  struct Case {
    const char* text;
    const char* affix;
    bool starts, ends, endsNoCase;
  } cases[] = {
      {"picture.SVG", ".svg", false, false, true},
      {"picture.svg", ".svg", false, true, true},
      {"svg", ".svg", false, false, false},  // shorter than the suffix
      {"https://host", "https://", true, false, false},
      {"", "", true, true, true},
  };
  // The affix serves as prefix and as suffix in turn, so each row also checks the direction that
  // should fail.
  for (const Case& c : cases) {
    EXPECT_EQ(StringHelpers::startsWith(c.text, c.affix), c.starts) << c.text << " " << c.affix;
    EXPECT_EQ(StringHelpers::endsWith(c.text, c.affix), c.ends) << c.text << " " << c.affix;
    EXPECT_EQ(StringHelpers::endsWithNoCase(c.text, c.affix), c.endsNoCase) << c.text;
  }
}

TEST(StringHelpers, SplitKeepsEmptyFields) {
  using V = std::vector<std::string>;
  EXPECT_EQ(StringHelpers::split("A,B", ','), (V{"A", "B"}));
  EXPECT_EQ(StringHelpers::split("a,,b,", ','), (V{"a", "", "b", ""}));
  // There is one field more than there are separators, so empty text gives a single empty field
  // and not an empty list.
  EXPECT_EQ(StringHelpers::split("", ','), (V{""}));
  EXPECT_EQ(StringHelpers::split("one", ','), (V{"one"}));
}
