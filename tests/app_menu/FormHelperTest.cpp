/*
 * Tests the helpers that put text and pictures into layout-made buttons and text fields. The
 * builders below make such a button, whose states each hold a background at index 0 and a caption
 * field at index 1; the helpers turn that field into a BitmapTF, a label that shows its inner text
 * field as a picture. The tests then read the label's text format, scale, position and pixels.
 * Other tests cover the search for a font size that fits, the life of a label's picture, and the
 * copying of fields. The expected numbers lean on the builders' sizes, so changing those means
 * changing the tests.
 */
#include "larkmoss/tools/FormHelper.h"

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

using larkmoss::tools::FormHelper;
using larkmoss::ui::BitmapTF;
using larkmoss::ui::BitmapTFPtr;
using platform::TextField;

namespace {

class FormHelperTest : public MenuFixture {};

// A layout-like text field: the caption placeholder of a button state.
platform::TextFieldPtr layoutField(double width = 420, double height = 60) {
  auto field = TextField::create();
  platform::TextFormat format;
  format.font = "Times New Roman";
  format.size = 50;
  format.color = 0x434343;
  format.align = platform::TextFormat::Align::Center;
  field->setDefaultTextFormat(format);
  field->setMultiline(true);
  field->setWidth(width);
  field->setHeight(height);
  field->setY(18);
  field->setHtmlText("PLACEHOLDER");
  return field;
}

// A button as layouts make them: each state holds its background and its caption field.
platform::SimpleButtonPtr layoutButton(double bgX = 0, double bgY = 0) {
  // Only the background moves by (bgX, bgY); the caption field keeps its own position. That lets
  // the centring test tell whether a label follows the background or the state's origin.
  auto button = platform::SimpleButton::create();
  // Called once per state, so the three states share no display objects and a change to one can't
  // show up in another.
  auto state = [&] {
    auto s = platform::Sprite::create();
    auto bg = platform::Bitmap::create(platform::BitmapData::create(420, 96, true, 0xFF808080));
    bg->setPosition(bgX, bgY);
    s->addChild(bg);
    s->addChild(layoutField());
    return s;
  };
  button->setUpState(state());
  button->setOverState(state());
  button->setDownState(state());
  auto hit = platform::Sprite::create();
  hit->graphics().beginFill(0);
  hit->graphics().drawRect(0, 0, 420, 96);
  button->setHitTestState(hit);
  return button;
}

// The pointer must not be null, and a state that is not a container throws std::bad_cast, which
// fails the test at once.
platform::DisplayObjectContainer& stateOf(const platform::DisplayObjectPtr& s) {
  return dynamic_cast<platform::DisplayObjectContainer&>(*s);
}

// Gives null when the child at index 1 is still a plain text field, that is, before a caption has
// been set; callers that may meet this assert on the result first.
BitmapTFPtr captionOf(const platform::DisplayObjectPtr& s) {
  return std::dynamic_pointer_cast<BitmapTF>(stateOf(s).childAt(1));
}

// The format of the caption's first run and its paragraph's leading.
struct Look {
  std::string text, font;
  double size = 0, leading = 99;
  uint32_t color = 0;
};
// Reads the first paragraph only, which must exist. If it has no runs, font, size and colour keep
// their empty or zero defaults; a format value that isn't set reads the same way.
Look lookOf(const TextField& field) {
  Look look;
  look.text = field.text();
  const auto& paragraph = field.paragraphs().front();
  look.leading = paragraph.leading;
  if (!paragraph.runs.empty()) {
    const auto& format = paragraph.runs.front().format;
    look.font = format.font.value_or("");
    look.size = format.size.value_or(0);
    look.color = format.color.value_or(0);
  }
  return look;
}

// Whether `text` at `size` fits a fresh field of the given box less the padding.
bool fitsAt(const std::string& text, int size, double w, double h, double padding) {
  // A new field carries no format from earlier text, so the size in the markup is the one
  // measured. The comparison is strict: in a 200 x 60 box with padding 4 the text must be narrower
  // than 196 and lower than 56, and an exact match doesn't fit.
  auto probe = TextField::create();
  probe->setWidth(w);
  probe->setHeight(h);
  probe->setHtmlText("<font size='" + std::to_string(size) + "'>" + text + "</font>");
  return w - padding > probe->textWidth() && h - padding > probe->textHeight();
}

}  // namespace

TEST_F(FormHelperTest, ButtonCaptionsTakeFaceColourSizeAndTheInvertedColourWhenPressed) {
  auto button = layoutButton();
  FormHelper::setButtonText(*button, "BACK", "Times New Roman", 50);
  // No colours are passed in the call above, so these are the defaults: grey for up and over,
  // white for down.
  struct Row {
    const char* state;
    platform::DisplayObjectPtr object;
    uint32_t color;
  } rows[] = {{"up", button->upState(), 0x434343},
              {"over", button->overState(), 0x434343},
              {"down", button->downState(), 0xFFFFFF}};
  for (const Row& r : rows) {
    auto label = captionOf(r.object);
    ASSERT_TRUE(label) << r.state;
    // Still two children: the label took the place of the caption field and was not added beside
    // it.
    EXPECT_EQ(stateOf(r.object).numChildren(), 2) << r.state;
    Look look = lookOf(*label->textfield);
    EXPECT_EQ(look.text, "BACK") << r.state;
    EXPECT_EQ(look.font, "Times New Roman") << r.state;
    EXPECT_EQ(look.size, 50) << r.state;
    EXPECT_EQ(look.color, r.color) << r.state;
    EXPECT_EQ(look.leading, 0) << r.state;
    EXPECT_EQ(label->textfield->numLines(), 1) << r.state;
  }

  // Explicit colours: the pressed state swaps exactly that colour.
  FormHelper::setButtonText(*button, "GO", "Times New Roman", 40, "#102030", "#A0B0C0");
  EXPECT_EQ(lookOf(*captionOf(button->upState())->textfield).color, 0x102030u);
  EXPECT_EQ(lookOf(*captionOf(button->downState())->textfield).color, 0xA0B0C0u);

  // Without a face the caption is taken as it is: the field's own format shows.
  FormHelper::setButtonText(*button, "PLAIN");
  // The pressed state is the telling one. With a face it would have been recoloured, but here it
  // keeps the grey of the layout's format.
  Look plain = lookOf(*captionOf(button->downState())->textfield);
  EXPECT_EQ(plain.text, "PLAIN");
  EXPECT_EQ(plain.color, 0x434343u);
  EXPECT_EQ(plain.size, 50);
}

TEST_F(FormHelperTest, TwoLineCaptionsArePulledTogetherAndWideOnesScaledDown) {
  auto button = layoutButton();
  // The break makes two lines, and the leading goes from the 0 of a single line to -6. The text is
  // still narrow enough to keep scale 1.
  FormHelper::setButtonText(*button, "COMPLETE<br>COLLECTION", "Times New Roman", 38);
  auto label = captionOf(button->upState());
  EXPECT_EQ(label->textfield->numLines(), 2);
  EXPECT_EQ(lookOf(*label->textfield).leading, -6);
  EXPECT_EQ(label->scaleX(), 1);

  // A caption wider than the background less twice the padding shrinks to fit exactly.
  FormHelper::setButtonText(*button, "A CAPTION FAR TOO WIDE", "Times New Roman", 50);
  auto wide = captionOf(button->upState());
  ASSERT_EQ(wide, label) << "the label of the first call is reused";
  // width() includes the scale, so dividing by it gives back the unscaled width that the formula
  // starts from.
  double natural = wide->width() / wide->scaleX();
  ASSERT_GT(natural + 30, 420);
  // The 30 is twice the default padding of 15 and is scaled along with the text. For a natural
  // width of 500 the scale is 420 / 530, about 0.792, so the text takes about 396 and the padding
  // about 24, together 420.
  EXPECT_NEAR(wide->scaleX(), 420 / (natural + 30), 1e-9);
  EXPECT_EQ(wide->scaleX(), wide->scaleY());
  EXPECT_NEAR(wide->width() + 30 * wide->scaleX(), 420, 1e-6);

  // A custom padding counts twice too; a caption back to a short text is back at scale 1.
  FormHelper::setButtonText(*button, "OK", "Times New Roman", 50, "", "", 200);
  EXPECT_LT(wide->scaleX(), 1);
  FormHelper::setButtonText(*button, "OK", "Times New Roman", 50);
  EXPECT_EQ(wide->scaleX(), 1);
}

TEST_F(FormHelperTest, CaptionsAreCentredThreeUnitsRightOfTheBackground) {
  auto button = layoutButton(10, 6);
  FormHelper::setButtonText(*button, "JOURNAL", "Times New Roman", 50);
  auto label = captionOf(button->upState());
  const double w = label->width(), h = label->height();
  ASSERT_GT(w, 0);
  // The background is 420 x 96 at (10, 6).
  EXPECT_NEAR(label->x(), 10 + (420 - w) / 2 + 3, 1e-9);
  EXPECT_NEAR(label->y(), 6 + (96 - h) / 2, 1e-9);
  // Centred means centred on screen too: the label's middle sits at the background's + 3.
  auto bounds = label->getBounds(&stateOf(button->upState()));
  EXPECT_NEAR(bounds.x + bounds.width / 2, 10 + 210 + 3, 1e-9);
  EXPECT_NEAR(bounds.y + bounds.height / 2, 6 + 48, 1e-9);

  // Without centring the label stays where its field was.
  FormHelper::setButtonText(*button, "JOURNAL", "Times New Roman", 50, "", "", 15, false);
  EXPECT_EQ(label->x(), 0);
  EXPECT_EQ(label->y(), 18);
}

TEST_F(FormHelperTest, BackgroundsShareTheLoadedPixelsUnderTheCaption) {
  // The pictures have to be registered before the call below, since a name that isn't loaded
  // leaves the buttons unchanged.
  registerButtonPictures();
  auto button = layoutButton();
  FormHelper::setButtonBackground(*button, "ButtonIdle", "ButtonPressed");
  auto& loader = larkmoss::tools::AssetLoader::getInstance();
  struct Row {
    platform::DisplayObjectPtr state;
    const char* picture;
  } rows[] = {{button->upState(), "ButtonIdle"},
              {button->overState(), "ButtonIdle"},
              {button->downState(), "ButtonPressed"}};
  for (const Row& r : rows) {
    auto& state = stateOf(r.state);
    ASSERT_EQ(state.numChildren(), 2) << "the old background goes";
    auto* bg = dynamic_cast<platform::Bitmap*>(state.getChildAt(0));
    ASSERT_TRUE(bg);
    // Compares pointers, not pixels: each state has its own Bitmap, but all that use one picture
    // share the loader's single BitmapData.
    EXPECT_EQ(bg->bitmapData(), loader.getBitmap(r.picture)) << r.picture;
    EXPECT_TRUE(bg->smoothing());
    // No caption text has been set on this button, so the child on top is still the layout's own
    // TextField.
    EXPECT_TRUE(dynamic_cast<TextField*>(state.getChildAt(1))) << "the caption stays";
  }

  // A state that holds only its caption gets the picture put under it.
  auto bare = platform::SimpleButton::create();
  auto up = platform::Sprite::create();
  up->addChild(layoutField());
  bare->setUpState(up);
  FormHelper::setButtonBackground(*bare, "ButtonIdle", "ButtonPressed");
  ASSERT_EQ(up->numChildren(), 2);
  EXPECT_TRUE(dynamic_cast<TextField*>(up->getChildAt(1)));

  // A picture that did not load leaves the states as they were.
  auto* before = stateOf(button->upState()).getChildAt(0);
  FormHelper::setButtonBackground(*button, "NoSuchPicture", "NoSuchPicture");
  EXPECT_EQ(stateOf(button->upState()).getChildAt(0), before);
  EXPECT_EQ(stateOf(button->upState()).numChildren(), 2);
}

TEST_F(FormHelperTest, TheFittingLoopTakesTheLargestSizeThatFitsDownToEight) {
  const double w = 200, h = 60, padding = 4;
  struct Case {
    const char* name;
    std::string text;
    int start;
  } cases[] = {
      {"fits at the start size", "Hi", 20},
      {"needs a smaller size", "A considerably longer title here", 20},
      {"fits at no size", std::string(400, 'W'), 20},
  };
  for (const Case& c : cases) {
    auto field = TextField::create();
    field->setWidth(w);
    field->setHeight(h);
    int size = FormHelper::getFontSizeToFitText(c.text, *field, padding, true, "", c.start);
    Look look = lookOf(*field);
    EXPECT_EQ(look.text, c.text) << c.name;
    EXPECT_EQ(look.size, size) << c.name << ": the text is left at the size returned";
    // The search must leave the field's box alone, because its size is the limit that the text is
    // measured against.
    EXPECT_EQ(field->width(), w) << c.name;
    if (std::string(c.name) == "fits at the start size") {
      EXPECT_EQ(size, c.start);
    } else if (std::string(c.name) == "needs a smaller size") {
      ASSERT_LT(size, c.start);
      ASSERT_GE(size, FormHelper::MIN_TEXT_SIZE);
      EXPECT_TRUE(fitsAt(c.text, size, w, h, padding));
      // One size up must fail, otherwise the search went a step too far down. As size is below the
      // start here, size + 1 is still within the range searched.
      EXPECT_FALSE(fitsAt(c.text, size + 1, w, h, padding)) << "the largest size that fits";
    } else {
      EXPECT_EQ(size, FormHelper::MIN_TEXT_SIZE);
      EXPECT_FALSE(fitsAt(c.text, size, w, h, padding));
    }
  }
}

TEST_F(FormHelperTest, TheFittingLoopStartsFromTheFieldsOwnSizeAndNeverGoesUp) {
  auto field = layoutField(200, 60);  // its own size is 50
  // A start size of 0 means that the field's own size is used, here the 50 from layoutField. The
  // short text fits at once, so that size comes back unchanged.
  int size = FormHelper::getFontSizeToFitText("Hi", *field, 0, true, "Times New Roman", 0);
  EXPECT_EQ(size, 50);
  EXPECT_EQ(lookOf(*field).font, "Times New Roman");

  // A start size below 8 that does not fit stays where it is.
  auto tiny = TextField::create();
  tiny->setWidth(20);
  tiny->setHeight(10);
  EXPECT_EQ(FormHelper::getFontSizeToFitText("Too long for this", *tiny, 0, true, "", 6), 6);
  EXPECT_EQ(lookOf(*tiny).size, 6);

  // Not keeping the text clears the field.
  auto cleared = TextField::create();
  FormHelper::getFontSizeToFitText("Hi", *cleared, 0, false, "", 20);
  EXPECT_EQ(cleared->text(), "");

  // The label form redraws the label at the fitted size.
  auto label = BitmapTF::create();
  label->textfield->setWidth(120);
  label->textfield->setHeight(40);
  FormHelper::setBitmapTextAdaptFontSize("Journal entry of today", *label, 0, "", 30);
  EXPECT_LT(lookOf(*label->textfield).size, 30);
  ASSERT_TRUE(label->bitmapData());
  // The picture takes the width of the field, 120, not that of the fitted text.
  EXPECT_EQ(label->bitmapData()->width(), 120);
}

TEST_F(FormHelperTest, ALabelKeepsItsPictureWhileTheFieldKeepsItsSize) {
  auto label = BitmapTF::create();
  EXPECT_TRUE(label->smoothing());
  EXPECT_TRUE(label->textfield->embedFonts());
  label->textfield->setPosition(12, 34);
  label->textfield->setWidth(200);
  label->textfield->setHeight(50);
  // Until the first text there is no picture, and the label stays at 0, 0 although its field
  // already sits at (12, 34). Setting the text moves it there.
  EXPECT_EQ(label->bitmapData(), nullptr);
  EXPECT_EQ(label->x(), 0);

  label->setText("first");
  auto first = label->bitmapData();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 200);
  EXPECT_EQ(first->height(), 50);
  EXPECT_EQ(label->x(), 12);
  EXPECT_EQ(label->y(), 34);
  // Drawn when first shown, not when the text is set.
  EXPECT_FALSE(first->decoded());
  // Asking for the pixels forces the drawing that setText only scheduled. The version is read
  // after this, so the later comparison counts the second text and not this first drawing.
  first->data();
  EXPECT_TRUE(first->decoded());
  uint64_t drawn = first->version();

  // Same size: the same picture, cleared and drawn again.
  label->setHtmlText("<font color='#FF0000'>second</font>");
  EXPECT_EQ(label->bitmapData(), first);
  EXPECT_GT(first->version(), drawn);
  EXPECT_FALSE(first->decoded());
  EXPECT_EQ(label->text(), "second");

  // A new size: a new picture of that size.
  label->textfield->setWidth(260);
  // The width was changed on the inner field, not through the label, so update() is called to
  // bring the picture into line with it.
  label->update();
  ASSERT_TRUE(label->bitmapData());
  EXPECT_NE(label->bitmapData(), first);
  EXPECT_EQ(label->bitmapData()->width(), 260);

  // Empty text: nothing shown, the picture released.
  auto last = label->bitmapData();
  label->setText("");
  EXPECT_EQ(label->bitmapData(), nullptr);
  EXPECT_TRUE(last->disposed());

  // What is drawn is the field at the picture's origin, whatever the field's position.
  label->textfield->setAutoSize(TextField::AutoSize::Left);
  label->setHtmlText("<font size='40' color='#FFFFFF'>I</font>");
  auto pixels = label->bitmapData();
  ASSERT_TRUE(pixels);
  // The top byte of a pixel is its alpha, so 0xFFFFFFFF >> 24 gives 255 and an untouched
  // transparent pixel gives 0. The loops stop at the first pixel with any ink.
  bool inked = false;
  for (int y = 0; y < pixels->height() && !inked; ++y)
    for (int x = 0; x < pixels->width() && !inked; ++x)
      inked = (pixels->getPixel32(x, y) >> 24) > 0;
  EXPECT_TRUE(inked);
}

TEST_F(FormHelperTest, ClonesCopyTheFieldsSettingsAndCanTakeItsPlace) {
  auto parent = platform::Sprite::create();
  // A sibling before and one after the source put it at index 1 of 3, so a replacement added at
  // the front or the end would be noticed.
  parent->addChild(platform::Sprite::create());
  auto source = layoutField(300, 80);
  source->setName("txtTitle");
  source->setPosition(25, 40);
  source->setWordWrap(true);
  source->setBorder(true);
  source->setBorderColor(0x112233);
  source->setBackground(true);
  source->setBackgroundColor(0x445566);
  source->setSelectable(false);
  source->setType(TextField::Type::Input);
  source->setAntiAliasType(TextField::AntiAliasType::Advanced);
  // The one setting that is not carried over: the source has embedded fonts off, while both copies
  // are expected to have them on.
  source->setEmbedFonts(false);
  parent->addChild(source);
  parent->addChild(platform::Sprite::create());

  // Shared by both kinds of copy. It reads the source's format at the time of the call but
  // compares the other settings with literals, so those must follow the values set above.
  auto check = [&](const TextField& copy, const char* what) {
    EXPECT_EQ(copy.name(), "txtTitle") << what;
    EXPECT_EQ(copy.defaultTextFormat(), source->defaultTextFormat()) << what;
    EXPECT_EQ(copy.x(), 25) << what;
    EXPECT_EQ(copy.y(), 40) << what;
    EXPECT_EQ(copy.width(), 300) << what;
    EXPECT_EQ(copy.height(), 80) << what;
    EXPECT_TRUE(copy.multiline()) << what;
    EXPECT_TRUE(copy.wordWrap()) << what;
    EXPECT_TRUE(copy.border()) << what;
    EXPECT_EQ(copy.borderColor(), 0x112233u) << what;
    EXPECT_TRUE(copy.background()) << what;
    EXPECT_EQ(copy.backgroundColor(), 0x445566u) << what;
    EXPECT_FALSE(copy.selectable()) << what;
    EXPECT_EQ(copy.type(), TextField::Type::Input) << what;
    EXPECT_EQ(copy.antiAliasType(), TextField::AntiAliasType::Advanced) << what;
    EXPECT_TRUE(copy.embedFonts()) << what;
  };

  // This copy is made first because the replacing clone below takes the source out of its parent.
  auto real = FormHelper::cloneRealTextField(source.get());
  ASSERT_TRUE(real);
  check(*real, "real copy");
  EXPECT_EQ(real->text(), "PLACEHOLDER");
  EXPECT_EQ(source->parent(), parent.get()) << "without replace the source stays";

  auto label = FormHelper::cloneTextField(source.get(), true);
  ASSERT_TRUE(label);
  check(*label->textfield, "label copy");
  // Unlike the real copy, the label form takes over the settings but not the text, and so has no
  // picture yet.
  EXPECT_EQ(label->textfield->text(), "");
  EXPECT_EQ(label->bitmapData(), nullptr);
  EXPECT_EQ(label->x(), 0) << "at 0, 0 until its first text";
  // The source has left the display list but stays usable, since the test still holds a pointer to
  // it. The child count is unchanged because the label took over its slot.
  EXPECT_EQ(source->parent(), nullptr);
  EXPECT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildIndex(label.get()), 1);
  FormHelper::setTextFieldText(*label, "Title", "Times New Roman", 30);
  // The first text moves the label from 0, 0 to the position copied from the source.
  EXPECT_EQ(label->x(), 25);
  EXPECT_EQ(lookOf(*label->textfield).size, 30);

  EXPECT_EQ(FormHelper::cloneTextField(nullptr, true), nullptr);
  EXPECT_EQ(FormHelper::cloneRealTextField(nullptr), nullptr);

  // A field without a parent is copied; replacing it does nothing more.
  auto loose = layoutField();
  EXPECT_TRUE(FormHelper::cloneTextField(loose.get(), true));
}
