#include "platform/native/TextEditModel.h"

#include <gtest/gtest.h>

using platform::TextEditModel;

// Broken UTF-8 from outside (a paste, a record) must never cut or swallow the text around it.
TEST(TextEditModel, Utf8RoundTripsAndReplacesEachBrokenByte) {
  struct Case {
    std::string in;
    std::u32string decoded;
  } cases[] = {
      {"ange \xE2\x9C\xA8 \xF0\x9F\x8C\x99", U"ange \u2728 \U0001F319"},
      {"a\xC3", U"a\uFFFD"},  // cut in the middle of a character
      {"\xE2\x9C"
       "b",
       U"\uFFFD\uFFFDb"},                                 // a short sequence, then a letter
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFFok", U"\uFFFDok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TextEditModel::decodeUtf8(c.in), c.decoded);
    EXPECT_EQ(TextEditModel::decodeUtf8(TextEditModel::encodeUtf8(c.decoded)), c.decoded);
  }
  std::u32string moon = U"a\U0001F319b";
  EXPECT_EQ(TextEditModel::byteOffset(moon, 2), 5);
  EXPECT_EQ(TextEditModel::byteOffset(moon, 9), 6);  // clamped to the end
  EXPECT_EQ(TextEditModel::charIndex(moon, 5), 2);
}

TEST(TextEditModel, ErasingByCharacterWordOrSelectionWithinTheLimit) {
  TextEditModel m;
  m.setText("new\tmoon\nrising");
  EXPECT_EQ(m.text(), "new moon rising");
  EXPECT_EQ(m.active(), 15);
  EXPECT_TRUE(m.eraseBackward(true));
  EXPECT_EQ(m.text(), "new moon ");
  m.select(0, 0);
  EXPECT_FALSE(m.eraseBackward(false)) << "nothing before the caret";
  EXPECT_TRUE(m.eraseForward(true));
  EXPECT_EQ(m.text(), " moon ");
  m.select(1, 5);
  EXPECT_EQ(m.selectedText(), "moon");
  m.setMaxChars(8);
  EXPECT_TRUE(m.replaceSelection(U"crescent"));
  EXPECT_EQ(m.text(), " cresce ") << "cut to the room the limit leaves";
  EXPECT_EQ(m.active(), 7);
  EXPECT_FALSE(m.replaceSelection(U"x")) << "full";
}
