/*
 * Feeds markup to the HTML parser and checks the paragraphs and formatted runs that come out. Many
 * inputs sit in tables and are compared as flat text, through two small helpers that parse and
 * join the paragraphs; formats are checked on the runs themselves. Later tests turn to broken
 * markup, to writing parsed paragraphs out and reading them back, and to how reading time grows
 * with input size.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/HtmlTextParser.h"
#include "platform/text/HtmlTextWriter.h"
#include "support/Growth.h"

using namespace platform;

namespace {

// The format in force outside every tag. Runs take from it whatever their tags leave unset, which
// lets the tests read the optional fields without checking them first.
const TextFormat kBase = TextFormat::defaults();

// Joins paragraphs with "|": an empty paragraph before b gives "|b". No paragraph and one empty
// paragraph both give an empty string, so the text alone cannot tell them apart.
std::string plainText(const std::vector<TextParagraph>& ps) {
  std::string s;
  for (size_t i = 0; i < ps.size(); ++i) s += (i ? "|" : "") + ps[i].text();
  return s;
}

std::string textOf(std::string_view html) {
  return plainText(HtmlTextParser::parse(html, kBase));
}

}  // namespace

TEST(HtmlTextParser, DecodesEntitiesAndLeavesStrayAmpersandsAsText) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},  // escaped markup stays text
      {"&amp;lt;", "&lt;"},                  // decoded once only
      {"&quot;&apos;", "\"'"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"caf&#233;", "caf\xC3\xA9"},
      {"a & b &c; &#; &#xZZ;", "a & b &c; &#; &#xZZ;"},
      {"&#0;x", "x"},  // no NUL reaches Pango
      {"&#xD800;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"<font face='a&amp;b'>x</font>", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.html), c.text) << c.html;
  // The table compares text alone, so decoding inside an attribute value needs a look at the run's
  // format.
  auto ps = HtmlTextParser::parse("<font face='a&amp;b'>x</font>", kBase);
  EXPECT_EQ(*ps[0].runs[0].format.font, "a&b");
}

TEST(HtmlTextParser, NestedTagsStackTheirFormatsAndClosingRestoresThem) {
  auto ps = HtmlTextParser::parse(
      "<FONT FACE=\"Cinzel\" SIZE=\"30\" color='#FF0000'>A<b>B<i>C</i></b>D"
      "<font size='+5' color=#00FF00>E</font></font><u>F</u>",
      kBase);
  ASSERT_EQ(ps.size(), 1u);
  const auto& r = ps[0].runs;
  // A run ends wherever the format changes: A, bold B, bold italic C, plain D, then E and F under
  // tags of their own.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].text, "A");
  EXPECT_EQ(*r[0].format.font, "Cinzel");
  EXPECT_EQ(*r[0].format.size, 30);
  EXPECT_EQ(*r[0].format.color, 0xFF0000u);
  EXPECT_FALSE(*r[0].format.bold);
  EXPECT_TRUE(*r[1].format.bold);
  EXPECT_FALSE(*r[1].format.italic);
  EXPECT_TRUE(*r[2].format.bold && *r[2].format.italic);
  EXPECT_EQ(r[3].text, "D");
  EXPECT_FALSE(*r[3].format.bold || *r[3].format.italic);
  EXPECT_EQ(*r[4].format.size, 35);  // relative to the size in force
  EXPECT_EQ(*r[4].format.color, 0x00FF00u);
  EXPECT_EQ(r[5].format.font, kBase.font);  // back to the base outside every tag
  EXPECT_TRUE(*r[5].format.underline);
  for (const auto& run : r) EXPECT_TRUE(run.format.isComplete());
}

TEST(HtmlTextParser, ParagraphsCarryAlignmentAndLeadingWhileBrBreaksInsideOne) {
  auto ps = HtmlTextParser::parse(
      "<textformat leading='-6'><p align='center'>a<br>b</p></textformat>"
      "<P ALIGN=\"RIGHT\">c</P>d",
      kBase);
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0].text(), "a\nb");
  EXPECT_EQ(ps[0].align, TextFormat::Align::Center);
  EXPECT_EQ(ps[0].leading, -6);
  EXPECT_EQ(ps[1].text(), "c");
  EXPECT_EQ(ps[1].align, TextFormat::Align::Right);
  // The leading belongs to the enclosing textformat, so it has ended for this paragraph.
  EXPECT_EQ(ps[1].leading, 0);
  EXPECT_EQ(ps[2].text(), "d");  // text after a paragraph is a paragraph of its own
  EXPECT_EQ(ps[2].align, TextFormat::Align::Left);
}

TEST(HtmlTextParser, LineBreaksAndParagraphsCountLinesAsTheMarkupReads) {
  struct Case {
    const char* html;
    const char* paragraphs;  // "|" between paragraphs, "\n" a break inside one
  } cases[] = {
      {"", ""},
      {"<p>a</p>", "a"},
      {"<p>a</p><p>b</p>", "a|b"},
      {"<p></p><p>b</p>", "|b"},  // an empty paragraph is an empty line
      {"a<br>b<br/>c<BR />", "a\nb\nc\n"},
      {"a\nb\r\nc\rd", "a\nb\nc\nd"},    // line-break characters in the markup
      {"a<br><p>b</p>", "a|b"},          // the paragraph takes the break's place
      {"<p>a</p><br><p>b</p>", "a||b"},  // one empty line between, as written
      {"<p align='center'>\n<font size='60'>Q?</font></p>", "\nQ?"},
      {"<p>a<p>b", "a|b"},  // unclosed paragraphs
  };
  // A break at the very end stays as a trailing line feed, while closing the last paragraph adds
  // nothing.
  for (const auto& c : cases) EXPECT_EQ(textOf(c.html), c.paragraphs) << c.html;
}

TEST(HtmlTextParser, UnknownTagsAndCommentsAreSkippedWithTheirTextKept) {
  EXPECT_EQ(textOf("<span class='x'>a</span><img src=\"y.png\"/>b<li>c</li><!-- <b>no</b> -->d"),
            "abcd");
  auto ps = HtmlTextParser::parse("<a href='x'><b>bold</b></a>", kBase);
  ASSERT_EQ(ps[0].runs.size(), 1u);
  EXPECT_TRUE(*ps[0].runs[0].format.bold);
  // Attribute values that are not valid keep the format in force.
  ps = HtmlTextParser::parse("<font size='big' color='red' face=''>x</font>", kBase);
  EXPECT_EQ(ps[0].runs[0].format, kBase);
}

TEST(HtmlTextParser, MalformedInputNeverFailsAndGivesCleanUtf8) {
  // Ten thousand open tags around one letter, each size tag adding one, to show that deep nesting
  // neither fails nor gives an unusable size.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<b><font size='+1'>";
  deep += "x";
  const std::string cases[] = {"<",
                               "a < b",
                               "<<>>",
                               "<font size='",
                               "<font size='20'",
                               "</b></i></p></font>",
                               "<p",
                               "&",
                               "&#",
                               "<font size='1e308'>big</font><font size='-50'>neg</font>",
                               "\xFF\xFEz\xC3",
                               std::string("a\0b", 3),
                               "<font color='#GGGGGG'>x",
                               deep,
                               "<br",
                               "<!-- unclosed",
                               "<?xml version='1.0'?>x",
                               "<p align=>x</p>",
                               "</>",
                               "<3 u"};
  for (const auto& html : cases) {
    auto ps = HtmlTextParser::parse(html, kBase);
    ASSERT_FALSE(ps.empty()) << html;
    for (const auto& p : ps) {
      std::string t = p.text();
      EXPECT_TRUE(g_utf8_validate(t.data(), gssize(t.size()), nullptr)) << html;
      EXPECT_EQ(t.find('\0'), std::string::npos) << html;
      for (const auto& r : p.runs) {
        EXPECT_TRUE(r.format.isComplete());
        EXPECT_GT(*r.format.size, 0) << html;
      }
    }
  }
  // A "<" that opens no tag is text.
  EXPECT_EQ(textOf("a < b"), "a < b");
  EXPECT_EQ(textOf("<3 u"), "<3 u");
  EXPECT_EQ(textOf("<font size='20'"), "<font size='20'");
  // The literals are split because 'a' is a hex digit and would otherwise join the escape. The
  // invalid byte reads as the replacement character U+FFFD.
  EXPECT_EQ(textOf("\xFF"
                   "a"),
            "\xEF\xBF\xBD"
            "a");
}

TEST(HtmlTextParser, WrittenHtmlReadsBackToTheSameParagraphs) {
  const char* html =
      "<textformat leading='-6'><p align='right'><font face='Cinzel' size='33.5' "
      "color='#123456'>T&amp;&lt;&quot;</font></p></textformat>"
      "<p align='justify'><b>b<i>bi<u>biu</u></i></b><br><br>after</p><p></p>"
      "tail<br>";
  // The second reading starts from a different size and face, so the result can match only if the
  // writer spells out the formats instead of relying on the base.
  TextFormat other = kBase;
  other.size = 50;
  other.font = "Somewhere Else";
  auto ps = HtmlTextParser::parse(html, kBase);
  auto again = HtmlTextParser::parse(HtmlTextWriter::write(ps), other);
  EXPECT_EQ(again, ps);
}

TEST(HtmlTextParser, PlainTextBreaksLinesAndKeepsMarkupAsText) {
  auto ps = HtmlTextParser::plain("<b>a</b>\r\nb\rc\n", kBase);
  ASSERT_EQ(ps.size(), 1u);
  // A carriage return with a line feed counts as one break and a lone one counts too; breaks stay
  // inside the single paragraph.
  EXPECT_EQ(ps[0].text(), "<b>a</b>\nb\nc\n");
  ASSERT_EQ(ps[0].runs.size(), 1u);
  EXPECT_EQ(ps[0].runs[0].format, kBase);
}

// Markup that never closes used to be scanned to the end of the text once for every '<' in it.
TEST(HtmlTextParser, ReadingTimeGrowsWithTheTextNotItsSquare) {
  struct Case {
    const char* name;
    const char* unit;  // repeated
    const char* text;  // of one unit, as the whole text reads
  } cases[] = {
      {"unterminated tags", "<a", "<a"},
      {"unquoted values", "<a=x", "<a=x"},
      {"unterminated quotes", "<a x=\"", "<a x=\""},
      {"quotes that pair across tags", "<a x='y\"", "<a x='y\""},
      {"stray ampersands", "&", "&"},
      {"entity-like runs", "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto text = [&](int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s += c.unit;
      return s;
    };
    // The markup characters are text, every one of them.
    std::string expected;
    // Three copies are checked for correct text first, since fast but wrong reading would mean
    // nothing.
    for (int i = 0; i < 3; ++i) expected += c.text;
    EXPECT_EQ(textOf(text(3)), expected);
    // Both texts are built before the clock starts; the 1 and 16 given to growth merely pick one
    // of them, so building them is not timed.
    const std::string small = text(1000), large = text(16000);
    double k = testsupport::growth(
        [&](int n) { HtmlTextParser::parse(n == 1 ? small : large, kBase); }, 1, 16);
    // Linear work would give about 16 and quadratic about 256; 64 lies a factor of four from each
    // and leaves room for noise.
    EXPECT_LT(k, 64) << "16 times the text took " << k << " times as long";
  }
  // Thousands of open tags and closing tags that match none of them.
  auto tags = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<b>";
    // None of these closes an open tag. Searching all open tags for each would take 500 × 500 =
    // 250,000 steps for the small text and 8000 × 8000 = 64 million for the large one, 256 times
    // as many.
    for (int i = 0; i < n; ++i) s += "</i>x";
    return s;
  };
  const std::string small = tags(500), large = tags(8000);
  // The unmatched closing tags leave the bold tags in force.
  EXPECT_EQ(HtmlTextParser::parse(small, kBase)[0].runs[0].format.bold, true);
  double k = testsupport::growth(
      [&](int n) { HtmlTextParser::parse(n == 1 ? small : large, kBase); }, 1, 16);
  EXPECT_LT(k, 64) << "16 times the tags took " << k << " times as long";
}
