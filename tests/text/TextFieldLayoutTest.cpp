#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/Sprite.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

const char* kLong =
    "The cards are shuffled and laid face down; pick each one in turn and the spread "
    "reveals what the reading holds for the days ahead.";

TextFieldPtr field(const std::string& html, double width = 300, double height = 100,
                   bool wrap = false) {
  auto tf = TextField::create();
  tf->setWidth(width);
  tf->setHeight(height);
  tf->setWordWrap(wrap);
  tf->setHtmlText(html);
  return tf;
}

// The text is inserted unescaped, so callers can put break tags in it and have to escape a literal
// ampersand or less-than sign themselves.
std::string font(const std::string& face, int size, const std::string& text) {
  return "<font face='" + face + "' size='" + std::to_string(size) + "'>" + text + "</font>";
}

}  // namespace

TEST(TextFieldLayout, FontRegistryHoldsOnlyTheEmbeddedFamilies) {
  auto& fonts = FontRegistry::instance();
  // A name the registry maps to Liberation Serif; that is why Pango's own list further down lacks
  // it.
  EXPECT_TRUE(fonts.hasFamily("Times New Roman"));
  EXPECT_TRUE(fonts.hasFamily("times new roman"));
  EXPECT_TRUE(fonts.hasFamily("Liberation Serif"));
  EXPECT_TRUE(fonts.hasFamily("Cinzel"));
  EXPECT_FALSE(fonts.hasFamily("DejaVu Sans"));  // no system font leaks in
  // A list is tried in order without regard to case: Arial is unknown and skipped, so cinzel wins.
  // When no name is known the serif is the answer.
  EXPECT_EQ(fonts.resolveFamily("Arial, cinzel"), "Cinzel");
  EXPECT_EQ(fonts.resolveFamily("Arial"), "Times New Roman");
  // What Pango itself can choose from: ours, besides its generic names, which stand for them.
  PangoFontFamily** families = nullptr;
  int n = 0;
  pango_font_map_list_families(fonts.fontMap(), &families, &n);
  std::set<std::string> names;
  const std::set<std::string> generic = {"Monospace", "Sans", "Serif", "System-ui"};
  for (int i = 0; i < n; ++i)
    if (!generic.count(pango_font_family_get_name(families[i])))
      names.insert(pango_font_family_get_name(families[i]));
  // Pango allocates the array for the caller, but the families in it belong to the font map, so
  // just the array is freed.
  g_free(families);
  EXPECT_EQ(names, (std::set<std::string>{"Cinzel", "Liberation Serif"}));
}

TEST(TextFieldLayout, FontsAddedLaterServeTheFieldsLaidOutAfter) {
  auto& fonts = FontRegistry::instance();
  EXPECT_FALSE(fonts.addFont("not a font at all"));
  EXPECT_FALSE(fonts.addFont(""));
  static int round = 0;  // a new name each time the test runs in this process
  // An alias used before would still be registered on a repeated run, and the first width would
  // already be measured in Cinzel.
  const std::string alias = "Titles" + std::to_string(++round);
  const std::string html = "<font face='" + alias + "' size='30'>STAR OF THE SEA</font>";
  // The alias is unknown here, so the text falls back to the serif, as the equal width confirms.
  double before = field(html, 900)->textWidth();
  EXPECT_DOUBLE_EQ(before, field(font("Times New Roman", 30, "STAR OF THE SEA"), 900)->textWidth());
  ASSERT_TRUE(fonts.addFont(EmbeddedResources::get("fonts/Cinzel-Bold.ttf"), {alias}));
  EXPECT_TRUE(fonts.hasFamily(alias));
  double after = field(html, 900)->textWidth();
  EXPECT_DOUBLE_EQ(after, field(font("Cinzel", 30, "STAR OF THE SEA"), 900)->textWidth());
  // Guards the two equalities above: they would mean little if both faces gave the same width.
  EXPECT_NE(after, before);
}

TEST(TextFieldLayout, SizesAreDesignUnitsAndScaleLinearly) {
  auto small = field(font("Times New Roman", 20, "Oracle cards"));
  auto big = field(font("Times New Roman", 100, "Oracle cards"), 2000, 200);
  // The serif's ascent and descent are 0.891 and 0.216 of its size.
  TextLineMetrics m = big->getLineMetrics(0);
  EXPECT_NEAR(m.ascent, 89.1, 0.5);
  EXPECT_NEAR(m.descent, 21.6, 0.5);
  EXPECT_NEAR(big->textHeight(), 110.7, 1);
  // Unhinted metrics: five times the size, five times the width.
  EXPECT_NEAR(big->textWidth() / small->textWidth(), 5.0, 0.01);
}

TEST(TextFieldLayout, FacesAndStylesChangeTheMeasureAndUnknownFacesFallBackToTheSerif) {
  const std::string text = "Serendipity of the Moon";
  double serif = field(font("Times New Roman", 30, text), 900)->textWidth();
  EXPECT_DOUBLE_EQ(field(font("Arial", 30, text), 900)->textWidth(), serif);
  EXPECT_DOUBLE_EQ(field(font("No Such Face", 30, text), 900)->textWidth(), serif);
  EXPECT_DOUBLE_EQ(field(font("Liberation Serif", 30, text), 900)->textWidth(), serif);
  double cinzel = field(font("Cinzel", 30, text), 900)->textWidth();
  double bold = field("<b>" + font("Times New Roman", 30, text) + "</b>", 900)->textWidth();
  double italic = field("<i>" + font("Times New Roman", 30, text) + "</i>", 900)->textWidth();
  EXPECT_GT(std::abs(cinzel - serif), 10);
  EXPECT_GT(bold, serif + 1);
  EXPECT_NE(italic, serif);
}

TEST(TextFieldLayout, WrappedLinesGrowAsTheBoxNarrows) {
  int previous = 0;
  for (double width : {1200.0, 600.0, 300.0, 150.0}) {
    auto tf = field(font("Times New Roman", 20, kLong), width, 100, true);
    EXPECT_GT(tf->numLines(), previous) << width;
    previous = tf->numLines();
    // The room for a line is the box less 2 on each side, so 296 in a box of 300; the 0.01 absorbs
    // rounding.
    for (int i = 0; i < tf->numLines(); ++i)
      EXPECT_LE(tf->getLineMetrics(i).width, width - 4 + 0.01) << width << " line " << i;
  }
  EXPECT_EQ(field(font("Times New Roman", 20, kLong), 1200, 100, true)->numLines(), 1);
  // Without word wrap the text stays on one line however narrow the box.
  auto one = field(font("Times New Roman", 20, kLong), 150, 100, false);
  EXPECT_EQ(one->numLines(), 1);
  EXPECT_GT(one->textWidth(), 150);
  // Narrowing the box later lays the text out again.
  auto tf = field(font("Times New Roman", 20, kLong), 1200, 100, true);
  EXPECT_EQ(tf->numLines(), 1);
  // The line count has been read already, so the field has to drop that layout when its width
  // changes.
  tf->setWidth(200);
  EXPECT_GT(tf->numLines(), 3);
}

TEST(TextFieldLayout, LeadingIsAddedBetweenLinesAndNegativeLeadingPullsThemTogether) {
  auto lines = [](int leading) {
    return field("<textformat leading='" + std::to_string(leading) + "'>" +
                 font("Times New Roman", 40, "one<br>two<br>three") + "</textformat>");
  };
  auto zero = lines(0), pulled = lines(-6), spread = lines(10);
  ASSERT_EQ(zero->numLines(), 3);
  EXPECT_NEAR(pulled->textHeight(), zero->textHeight() - 12, 1e-6);  // two gaps
  // Three lines have two gaps: 2 × 10 = 20 more here, as 2 × 6 = 12 less above.
  EXPECT_NEAR(spread->textHeight(), zero->textHeight() + 20, 1e-6);
  TextLineMetrics m = pulled->getLineMetrics(1);
  EXPECT_NEAR(m.height, m.ascent + m.descent - 6, 1e-9);
  EXPECT_EQ(m.leading, -6);
  // A leading far below the line height never stacks lines upwards.
  EXPECT_GE(lines(-500)->textHeight(), zero->getLineMetrics(0).ascent);
}

TEST(TextFieldLayout, EachParagraphKeepsItsOwnAlignment) {
  auto tf = field(
      "<p align='left'>Moon</p><p align='right'>Moon</p><p align='center'>Moon</p>"
      "<p align='justify'>Moon</p>",
      400, 200);
  ASSERT_EQ(tf->numLines(), 4);
  // The four paragraphs hold the same word, so the first line's width serves for placing the
  // others.
  double w = tf->getLineMetrics(0).width;
  EXPECT_EQ(tf->getLineMetrics(0).x, 2);
  EXPECT_NEAR(tf->getLineMetrics(1).x, 400 - 2 - w, 1e-6);
  EXPECT_NEAR(tf->getLineMetrics(2).x, (400 - w) / 2, 1e-6);
  // A justified line that ends its paragraph is not stretched and starts at the left margin.
  EXPECT_EQ(tf->getLineMetrics(3).x, 2);
  // Justified wrapped lines fill the room; the last line of the paragraph does not.
  auto j =
      field("<p align='justify'>" + font("Times New Roman", 20, kLong) + "</p>", 300, 100, true);
  ASSERT_GT(j->numLines(), 2);
  EXPECT_NEAR(j->getLineMetrics(0).width, 296, 0.5);
  EXPECT_LT(j->getLineMetrics(j->numLines() - 1).width, 290);
}

TEST(TextFieldLayout, AutoSizeFitsTheBoxToTheTextAroundItsAnchor) {
  struct Case {
    TextField::AutoSize mode;
    double anchor;  // part of the old width the box keeps in place
  } cases[] = {{TextField::AutoSize::Left, 0},
               {TextField::AutoSize::Center, 0.5},
               {TextField::AutoSize::Right, 1}};
  for (const auto& c : cases) {
    auto tf = TextField::create();
    tf->setPosition(100, 50);
    tf->setWidth(300);
    // Too small for the text, so the height checked below can come from auto-sizing alone.
    tf->setHeight(1);
    tf->setAutoSize(c.mode);
    tf->setHtmlText(font("Times New Roman", 50, "BACK"));
    EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
    EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
    // The anchor point of the 300 wide box at x = 100 stays put while the width changes to fit:
    // 100 for Left, 100 + 150 = 250 for Center, 100 + 300 = 400 for Right.
    EXPECT_NEAR(tf->x() + c.anchor * tf->width(), 100 + c.anchor * 300, 1e-9);
    EXPECT_EQ(tf->y(), 50);
    // A longer text grows the box around the same anchor.
    double anchorX = tf->x() + c.anchor * tf->width();
    tf->setHtmlText(font("Times New Roman", 50, "BACK TO MENU"));
    EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
    EXPECT_NEAR(tf->x() + c.anchor * tf->width(), anchorX, 1e-9);
  }
  // With word wrap the width stays and the height follows the wrapped text.
  auto tf = field(font("Times New Roman", 20, kLong), 200, 10, true);
  // Switched on after the text is set, so the box has to be refitted at once and not just at the
  // next text.
  tf->setAutoSize(TextField::AutoSize::Left);
  EXPECT_EQ(tf->width(), 200);
  EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
  EXPECT_GT(tf->numLines(), 3);
}

TEST(TextFieldLayout, WidthAndHeightSizeTheBoxNotTheScale) {
  auto tf = field("x", 120, 40);
  EXPECT_EQ(tf->scaleX(), 1);
  EXPECT_EQ(tf->width(), 120);
  EXPECT_EQ(tf->height(), 40);
  EXPECT_EQ(tf->contentBounds(), (Rectangle{0, 0, 120, 40}));
  // Through the base class too, as layouts and helpers hold plain display objects.
  DisplayObject& base = *tf;
  base.setWidth(200);
  EXPECT_EQ(tf->boxWidth(), 200);
  EXPECT_EQ(tf->scaleX(), 1);
  // A scaled field shows its box scaled; writing the width keeps the scale.
  tf->setScaleX(2);
  EXPECT_EQ(tf->width(), 400);
  tf->setWidth(300);
  // The width written is the one shown, so the box becomes 300 / 2 = 150.
  EXPECT_EQ(tf->boxWidth(), 150);
  EXPECT_EQ(tf->scaleX(), 2);
  // Bounds in a parent include the box, empty text or not.
  auto parent = std::make_shared<Sprite>();
  parent->addChild(tf);
  tf->setPosition(10, 20);
  // 150 × 2 = 300 wide; the height keeps its 40 because the vertical scale was not touched.
  EXPECT_EQ(parent->getBounds(parent.get()), (Rectangle{10, 20, 300, 40}));
}

TEST(TextFieldLayout, TextAndHtmlTextReadBackAndCopyToAnotherField) {
  auto tf = field(
      "<p align='center'><font size='40' color='#AA0000'>A &amp; B<br>C</font></p>"
      "<p><i>D</i></p>",
      400, 200, true);
  EXPECT_EQ(tf->text(), "A & B\nC\nD");
  // A paragraph end counts as one character, like a break: 5 + 1 + 1 + 1 + 1 = 9.
  EXPECT_EQ(tf->length(), 9);
  auto copy = TextField::create();
  copy->setWidth(400);
  copy->setHeight(200);
  copy->setWordWrap(true);
  TextFormat f;
  f.size = 90;  // the copy's own default does not change the copied text
  copy->setDefaultTextFormat(f);
  copy->setHtmlText(tf->htmlText());
  EXPECT_EQ(copy->paragraphs(), tf->paragraphs());
  EXPECT_EQ(copy->numLines(), 3);
  EXPECT_DOUBLE_EQ(copy->textWidth(), tf->textWidth());
  EXPECT_DOUBLE_EQ(copy->textHeight(), tf->textHeight());
  EXPECT_DOUBLE_EQ(copy->getLineMetrics(1).x, tf->getLineMetrics(1).x);
}

TEST(TextFieldLayout, DefaultFormatAppliesToTextSetAfterIt) {
  auto tf = field("Moon", 400, 100);
  double before = tf->textWidth();
  TextFormat f;
  f.size = 24;
  f.font = "Cinzel";
  tf->setDefaultTextFormat(f);
  EXPECT_EQ(tf->textWidth(), before);  // text already set keeps its format
  EXPECT_EQ(*tf->defaultTextFormat().size, 24);
  EXPECT_EQ(*tf->defaultTextFormat().color, 0u);  // unset fields keep their value
  tf->setText("Moon");
  // Size 24 against the default 12 roughly doubles the width; 1.5 leaves room for the different
  // face.
  EXPECT_GT(tf->textWidth(), before * 1.5);
  tf->setHtmlText("<font size='12'>Moon</font>");
  // The tag sets just the size, so the face comes from the default format.
  EXPECT_EQ(*tf->paragraphs()[0].runs[0].format.font, "Cinzel");
}

TEST(TextFieldLayout, SetTextFormatChangesARangeOrTheWhole) {
  auto tf = field("<p>abc def</p><p>ghi</p>", 400, 100);
  double width = tf->getLineMetrics(0).width;
  TextFormat bold;
  bold.bold = true;
  // The end index is exclusive: characters 4, 5 and 6 are changed, which splits the single run in
  // two.
  tf->setTextFormat(bold, 4, 7);  // "def"
  const auto& runs = tf->paragraphs()[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "abc ");
  EXPECT_EQ(runs[1].text, "def");
  EXPECT_TRUE(*runs[1].format.bold);
  EXPECT_GT(tf->getLineMetrics(0).width, width);
  TextFormat right;
  right.align = TextFormat::Align::Right;
  right.size = 30;
  // Without a range the format goes to all paragraphs and runs, alignment to the former and size
  // to the latter.
  tf->setTextFormat(right);
  for (const auto& p : tf->paragraphs()) {
    EXPECT_EQ(p.align, TextFormat::Align::Right);
    for (const auto& r : p.runs) EXPECT_EQ(*r.format.size, 30);
  }
  EXPECT_EQ(tf->text(), "abc def\nghi");
}

TEST(TextFieldLayout, EmptyTextHasOneLineOfTheFormatsHeight) {
  auto tf = TextField::create();
  EXPECT_EQ(tf->text(), "");
  EXPECT_EQ(tf->numLines(), 1);
  EXPECT_EQ(tf->textWidth(), 0);
  TextLineMetrics m = tf->getLineMetrics(0);
  // The default size 12 times the serif's ascent plus descent, 0.891 + 0.216 = 1.107, gives about
  // 13.3.
  EXPECT_NEAR(m.ascent + m.descent, 12 * 1.107, 0.2);
  // An index past the end or below zero gives empty metrics instead of failing.
  EXPECT_EQ(tf->getLineMetrics(1).height, 0);
  EXPECT_EQ(tf->getLineMetrics(-1).height, 0);
  // An empty line from a break keeps the height of the text around it.
  auto blank = field(font("Times New Roman", 40, "a<br><br>b"));
  ASSERT_EQ(blank->numLines(), 3);
  EXPECT_NEAR(blank->getLineMetrics(1).ascent, blank->getLineMetrics(0).ascent, 1e-9);
}

TEST(TextFieldLayout, LinesCountedBeforeTheLayoutMatchTheLaidOutLines) {
  struct Case {
    const char* name;
    std::string html;
    bool wrap;
  };
  const Case cases[] = {
      {"one line", font("Cinzel", 30, "Draw a card"), false},
      {"breaks", font("Cinzel", 30, "Three<br>card<br>reading"), false},
      {"paragraphs", "<p>one</p><p></p><p>three</p>", false},
      {"empty", "", false},
      {"line feed inside", "one\ntwo", false},
      {"line separator inside", "one\u2028two", false},
      {"paragraph separator inside", "one\u2029two", false},
      {"wrapped", font("Times New Roman", 20, kLong), true},
  };
  for (const Case& c : cases) {
    // Two equal fields: one is asked for its line count first, the other is laid out before it is
    // asked.
    auto counted = field(c.html, 200, 100, c.wrap);
    auto laidOut = field(c.html, 200, 100, c.wrap);
    // Called for its effect; measuring the width forces the layout.
    laidOut->textWidth();
    EXPECT_EQ(counted->numLines(), laidOut->numLines()) << c.name;
    // Counting leaves the field as it was: the layout that follows gives the same box.
    EXPECT_EQ(counted->textHeight(), laidOut->textHeight()) << c.name;
    // Asked again once the height has forced a layout, so both ways of counting are compared on
    // the same field.
    EXPECT_EQ(counted->numLines(), laidOut->numLines()) << c.name;
  }
}

TEST(TextFieldLayout, ACutTextEndsInAnEllipsisAndAnAddressBreaksWithoutAHyphen) {
  const std::string longText = std::string(kLong) + " " + kLong + " " + kLong;
  auto wrapped = field(font("Times New Roman", 20, longText), 200, 400, true);
  const int all = wrapped->numLines();
  ASSERT_GT(all, 3);
  EXPECT_FALSE(wrapped->cut());
  wrapped->setMaxLines(3);
  EXPECT_EQ(wrapped->numLines(), 3);
  EXPECT_TRUE(wrapped->cut());
  wrapped->setMaxLines(0);
  EXPECT_EQ(wrapped->numLines(), all);
  EXPECT_FALSE(wrapped->cut());

  // A line that does not wrap is cut at its box, not past it.
  std::string words;
  for (int i = 1; i <= 12; ++i) words += "Word00" + std::to_string(i % 10) + " ";
  auto line = field(font("Times New Roman", 32, words), 200, 46);
  const double room = 200 - 2 * TextField::kGutter;
  EXPECT_GT(line->textWidth(), room);
  line->setMaxLines(1);
  EXPECT_TRUE(line->cut());
  EXPECT_LE(line->textWidth(), room + 0.5);
  auto fits = field(font("Times New Roman", 32, "Word001"), 200, 46);
  fits->setMaxLines(1);
  EXPECT_FALSE(fits->cut());

  // An address too long for its line is broken inside; without hyphens nothing is added there.
  const std::string address =
      "http://127.0.0.1:37101/apps/readingsurl/readingdata" + std::string(60, 'A') + "%3D";
  auto drawn = [&](bool pHyphenate) {
    auto f = field(font("Times New Roman", 20, address), 200, 300, true);
    f->setHyphenate(pHyphenate);
    auto picture = std::make_shared<BitmapData>(200, 300, true, 0u);
    picture->draw(*f, Matrix());
    return std::vector<uint32_t>(picture->data(), picture->data() + picture->stride() / 4 * 300);
  };
  EXPECT_NE(drawn(true), drawn(false));
}

// Characters the registered fonts lack come from the machine's fonts in the user's text, and
// only there: the application's own texts keep to the registered set, and whatever the
// registered fonts can draw looks the same in both.
TEST(TextFieldLayout, TheUsersTextFallsBackToTheMachinesFontsForWhatOursLack) {
  auto& fonts = FontRegistry::instance();
  auto unknownGlyphs = [](PangoContext* context, const std::string& text) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* d = pango_font_description_from_string("Times New Roman 24px");
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    int n = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return n;
  };
  struct Row {
    const char* text;
    bool oursHaveIt;
  } rows[] = {
      {"Will the caf\u00e9 plan work?", true},
      {"\u2713", false},            // a check mark
      {"\U0001F31F", false},        // an emoji
      {"\u8A08\u753B", false},      // CJK
      {"\u2713 caf\u00e9 \U0001F31F \u8A08\u753B", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(unknownGlyphs(fonts.userTextContext(), r.text), 0);
    EXPECT_EQ(unknownGlyphs(fonts.context(), r.text) == 0, r.oursHaveIt);
  }

  auto drawn = [](const std::string& text, bool user) {
    auto f = field(font("Times New Roman", 30, text), 300, 50);
    f->setUserText(user);
    auto picture = std::make_shared<BitmapData>(300, 50, true, 0u);
    picture->draw(*f, Matrix());
    return picture;
  };
  auto pixels = [](const std::shared_ptr<BitmapData>& b) {
    return std::vector<uint32_t>(b->data(), b->data() + b->stride() / 4 * b->height());
  };
  EXPECT_EQ(pixels(drawn("Will the caf\u00e9 plan work?", true)),
            pixels(drawn("Will the caf\u00e9 plan work?", false)));
  for (const char* missing : {"\u2713", "\u8A08\u753B"})
    EXPECT_NE(pixels(drawn(missing, true)), pixels(drawn(missing, false))) << missing;
  // The emoji is drawn in its colours, not as a grey box.
  auto star = drawn("\U0001F31F", true);
  bool coloured = false;
  for (int y = 0; y < star->height() && !coloured; ++y)
    for (int x = 0; x < star->width() && !coloured; ++x) {
      uint32_t p = star->getPixel32(x, y);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      coloured = (p >> 24) > 128 && std::abs(r - b) > 60 && std::abs(g - b) > 30;
    }
  EXPECT_TRUE(coloured);
}
