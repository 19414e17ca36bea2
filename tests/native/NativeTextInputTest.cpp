#include "platform/native/NativeTextInput.h"

#include <vector>

#include "NativeFixture.h"
#include "platform/display/Shape.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/Subscription.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/native/Clipboard.h"

using namespace platform;
using namespace std::string_literals;

namespace {

class NativeTextInputTest : public NativeFixture {
 public:
  // The host has to exist before the field is attached to its stage. Only the first call in a test
  // can choose the profile, because the fixture keeps its host from then on.
  std::shared_ptr<NativeTextInput> field(const std::string& profile = "windows") {
    host(profile);
    auto f = NativeTextInput::create();
    f->setFontSize(30);
    f->setBackgroundColor(0xFFFFFF);
    // Covers x from 60 to 580 and y from 300 to 356, with its middle at (320, 328). The taps and
    // drags further down rely on these numbers.
    f->setViewPort({60, 300, 520, 56});
    f->attachTo(&stage());
    return f;
  }
  void key(uint32_t code, uint32_t mods = 0) { host().keyDown(code, 0, mods); }
};

}  // namespace

TEST_F(NativeTextInputTest, TypingGoesToTheFocusedFieldOnly) {
  auto f = field();
  // Without a focused field the text is simply lost; it is not kept for the field that gets the
  // focus next.
  host().typeText("lost");
  EXPECT_EQ(f->text(), "");
  int changes = 0;
  f->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  f->assignFocus();
  host().typeText("hello");
  host().typeText(" w\xC3\xB6rld");
  EXPECT_EQ(f->text(), "hello w\xC3\xB6rld");
  // Counts characters: 6 for the first word with its space and 5 for the second, although the
  // accented letter takes two bytes.
  EXPECT_EQ(f->length(), 11);
  EXPECT_EQ(f->selectionActiveIndex(), 11);
  // One change per typeText call, however many letters it brings.
  EXPECT_EQ(changes, 2);
  key(KeyboardEvent::BACKSPACE);
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(f->text(), "hello w\xC3\xB6r");
  key(KeyboardEvent::HOME);
  key(KeyboardEvent::DELETE);
  EXPECT_EQ(f->text(), "ello w\xC3\xB6r");
  f->setText("set\nby code");
  // The field has a single line, so a line break becomes a space.
  EXPECT_EQ(f->text(), "set by code");
  // Two typed texts, two Backspaces and one Delete make 5. Moving the caret with Home adds
  // nothing.
  EXPECT_EQ(changes, 5);  // setting the text is not an edit
}

TEST_F(NativeTextInputTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  auto f = field();
  f->assignFocus();
  host().typeText("oracle cards");
  key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT);
  key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT);
  // The anchor stays where the selection began, at the end of the 12 characters, and only the
  // active end moves: 12 - 2 = 10.
  EXPECT_EQ(f->selectionAnchorIndex(), 12);
  EXPECT_EQ(f->selectionActiveIndex(), 10);
  EXPECT_EQ(f->selectedText(), "ds");
  // Still the same anchor, so this extends the selection back to the start instead of beginning a
  // new one.
  key(KeyboardEvent::HOME, KeyboardEvent::SHIFT);
  EXPECT_EQ(f->selectedText(), "oracle cards");
  key(KeyboardEvent::RIGHT);  // collapses to the selection's right edge
  EXPECT_EQ(f->selectionActiveIndex(), 12);
  EXPECT_EQ(f->selectedText(), "");
  // With Control the step is a whole word, which takes the caret from 12 to 7.
  key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT | KeyboardEvent::CONTROL);
  EXPECT_EQ(f->selectedText(), "cards");
  host().typeText("deck");
  EXPECT_EQ(f->text(), "oracle deck");
  key('A', KeyboardEvent::CONTROL);
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(f->text(), "");
}

TEST_F(NativeTextInputTest, ClipboardCopyCutAndPaste) {
  auto f = field();
  f->assignFocus();
  host().typeText("me@example.com");
  // The end index is not included, so 0 to 2 selects two characters.
  f->selectRange(0, 2);
  key('C', KeyboardEvent::CONTROL);
  EXPECT_EQ(Clipboard::text(), "me");
  // Copying left the selection in place, so the cut takes the same two characters.
  key('X', KeyboardEvent::CONTROL);
  EXPECT_EQ(f->text(), "@example.com");
  key(KeyboardEvent::END);
  Clipboard::setText("line one\nline two");
  key('V', KeyboardEvent::CONTROL);
  // The line break turns into a space on its way into the field, while the clipboard keeps it, as
  // the last check of this test shows.
  EXPECT_EQ(f->text(), "@example.comline one line two");
  // A password never reaches the clipboard.
  f->setDisplayAsPassword(true);
  key('A', KeyboardEvent::CONTROL);
  key('C', KeyboardEvent::CONTROL);
  EXPECT_EQ(Clipboard::text(), "line one\nline two");
}

TEST_F(NativeTextInputTest, LimitsAndFiltersWhatIsTyped) {
  auto f = field();
  f->assignFocus();
  // A limit of 0 means no limit, and an empty filter lets everything through. A leading ^ turns
  // the filter round, and a backslash makes the hyphen an ordinary character, so +1-555 loses only
  // its plus. Filters tell capitals from small letters, which is why the M and the H disappear in
  // the address row.
  struct Row {
    const char* restrict;
    int maxChars;
    const char* autoCapitalize;
    const char* typed;
    const char* expected;
  } rows[] = {
      {"", 5, "none", "abcdefgh", "abcde"},
      {"0-9", 0, "none", "a1b2c3", "123"},
      {"^0-9", 0, "none", "a1b2c3", "abc"},
      {"a-z@.", 0, "none", "Me@Home.org!", "e@ome.org"},
      {"\\-0-9", 0, "none", "+1-555", "1-555"},
      {"", 0, "all", "shout", "SHOUT"},
      {"", 0, "word", "new moon rising", "New Moon Rising"},
      {"", 0, "sentence", "one. two! three", "One. Two! Three"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    f->setText("");
    f->setRestrict(r.restrict);
    f->setMaxChars(r.maxChars);
    f->setAutoCapitalize(r.autoCapitalize);
    // Sends one character at a time, as keys would. Capitalising then depends on what is already
    // in the field, for instance on the space before a new word.
    for (const char* c = r.typed; *c; ++c) host().typeText(std::string(1, *c));
    EXPECT_EQ(f->text(), r.expected);
  }
  // Filter and limit are lifted first, so that only the read-only setting can be what stops the
  // input.
  f->setRestrict("");
  f->setMaxChars(0);
  f->setEditable(false);
  host().typeText("x");
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(f->text(), "One. Two! Three");
}

TEST_F(NativeTextInputTest, FocusMovesBetweenFieldsWithEventsAndAPressElsewhereTakesIt) {
  auto a = field("android");
  auto b = NativeTextInput::create();
  b->setViewPort({60, 420, 520, 56});
  b->attachTo(&stage());
  std::vector<std::string> log;
  // Both fields write to one log with their own prefix, so the order between them can be checked
  // as well.
  for (auto* f : {a.get(), b.get()}) {
    std::string name = f == a.get() ? "a:" : "b:";
    for (const char* type :
         {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT, NativeTextInput::SOFT_KEYBOARD_ACTIVATE,
          NativeTextInput::SOFT_KEYBOARD_DEACTIVATE})
      f->addEventListener(type, [&log, name](Event& e) { log.push_back(name + e.type()); });
  }
  a->assignFocus();
  tapOn(*b);
  EXPECT_EQ(NativeTextInput::focused(), b.get());
  // Below both fields, which end at 356 and 476, so nothing takes the focus over.
  host().tap(320, 800);
  EXPECT_EQ(NativeTextInput::focused(), nullptr);
  // The old field loses its focus and its keyboard before the new one gains them; the two never
  // overlap.
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "a:focusIn", "a:softKeyboardActivate", "a:focusOut", "a:softKeyboardDeactivate",
                "b:focusIn", "b:softKeyboardActivate", "b:focusOut", "b:softKeyboardDeactivate"}));
  b->assignFocus();
  b->attachTo(nullptr);  // leaving the stage takes the focus too
  EXPECT_EQ(NativeTextInput::focused(), nullptr);
}

TEST_F(NativeTextInputTest, KeysTheFieldTakesDoNotReachTheApplication) {
  auto f = field();
  std::vector<uint32_t> appKeys;
  // Listens where the application would, so it sees only the keys that the field has let through.
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    appKeys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
  });
  std::vector<uint32_t> fieldKeys;
  f->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    fieldKeys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
    if (static_cast<KeyboardEvent&>(e).keyCode == KeyboardEvent::ENTER) e.preventDefault();
  });
  f->assignFocus();
  host().typeText("ab");
  key(KeyboardEvent::BACKSPACE);
  key(KeyboardEvent::ENTER);
  key(KeyboardEvent::ESCAPE);
  key(KeyboardEvent::BACK);
  EXPECT_EQ(f->text(), "a");
  // Typed letters do not show up as keys here. Backspace and Enter go to the field and stop there,
  // while Escape and Back pass straight to the application although the field has the focus.
  EXPECT_EQ(fieldKeys, (std::vector<uint32_t>{KeyboardEvent::BACKSPACE, KeyboardEvent::ENTER}));
  EXPECT_EQ(appKeys, (std::vector<uint32_t>{KeyboardEvent::ESCAPE, KeyboardEvent::BACK}));
  f->releaseFocus();
  // The same key reaches the application once no field holds the focus.
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(appKeys.back(), KeyboardEvent::BACKSPACE);
}

TEST_F(NativeTextInputTest, ADragSelectsAndAPressPlacesTheCaret) {
  auto f = field();
  f->setText("Seven of Cups");
  // Runs along the middle of the field from one unit inside its left edge to one unit inside its
  // right edge, so it passes over the whole text.
  host().drag(61, 328, 579, 328, 0.2);
  EXPECT_TRUE(f->hasFocus());
  EXPECT_EQ(f->selectedText(), "Seven of Cups");
  host().tap(61, 328);
  EXPECT_EQ(f->selectionActiveIndex(), 0);
  EXPECT_EQ(f->selectedText(), "");
  // A text longer than the field scrolls so the caret stays in view: after typing at the end,
  // a press at the right edge lands near the end, not in the middle of the text.
  key(KeyboardEvent::END);
  host().typeText(" and the Moon over the quiet water of the lake at midnight");
  host().tap(576, 328);
  // The whole text is now 13 + 58 = 71 characters, so the press has to land at 69 or later. The
  // two characters of tolerance allow for the last letters' widths.
  EXPECT_GE(f->selectionActiveIndex(), f->length() - 2);
  host().tap(64, 328);
  // The left edge lies well before the end of the text, at an index below 51.
  EXPECT_LT(f->selectionActiveIndex(), f->length() - 20);
}

TEST_F(NativeTextInputTest, StaysAboveWhatIsAddedToTheStageLater) {
  auto f = field();
  auto cover = std::make_shared<Shape>();
  cover->graphics().beginFill(0x110F09, 0.9);
  cover->graphics().drawRect(0, 0, 640, 960);
  stage().addChild(cover);
  // The last child is drawn on top and is the first to be hit. The cover fills the stage, so if
  // the field did not move above it, the tap below would not reach the field.
  EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), f.get());
  f->setText("still on top");
  host().tap(100, 328);
  EXPECT_TRUE(f->hasFocus());
}

TEST_F(NativeTextInputTest, ThePictureOfTheFieldShowsItsText) {
  auto f = field();
  f->setColor(0x202020);
  f->setText("Journal entry");
  // Has the size of the field's view port and starts out fully transparent.
  auto still = BitmapData::create(520, 56, true, 0);
  f->drawViewPortToBitmapData(*still);
  int ink = 0, right = 0;
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 520; ++x) {
      uint32_t p = still->getPixel32(x, y);
      // Counts a pixel as ink when its blue part is dark and it is mostly opaque. The opacity test
      // matters, since a transparent pixel has a blue part of 0 as well.
      bool dark = (p & 0xFF) < 0x80 && (p >> 24) > 0x80;
      ink += dark;
      // Also counts the ink in the right part of the 520 pixel wide picture, where a short text
      // aligned left must leave none.
      right += dark && x > 400;
    }
  EXPECT_GT(ink, 200);
  EXPECT_EQ(right, 0);  // left aligned, short text
  // Password fields show bullets, never the text.
  f->setDisplayAsPassword(true);
  auto masked = BitmapData::create(520, 56, true, 0);
  f->drawViewPortToBitmapData(*masked);
  int diff = 0;
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 520; ++x) diff += masked->getPixel32(x, y) != still->getPixel32(x, y);
  // Same text and same size, so a large difference can only come from the bullets.
  EXPECT_GT(diff, 100);
}

TEST_F(NativeTextInputTest, LooksLikeAFieldWithCaretAndSelection) {
  auto f = field("android");
  auto frame = std::make_shared<Shape>();
  frame->graphics().lineStyle(5, 0x8A7BB8);
  frame->graphics().beginFill(0xFFFFFF);
  frame->graphics().drawRoundRect(55, 295, 530, 66, 20);
  frame->graphics().endFill();
  // The frame is added after the field and is filled with white, yet the field has to stay visible
  // above it.
  stage().addChild(frame);
  auto second = NativeTextInput::create();
  second->setFontSize(30);
  second->setBackgroundColor(0xFFFFFF);
  second->setViewPort({60, 420, 520, 56});
  second->setDisplayAsPassword(true);
  second->setText("secret");
  second->attachTo(&stage());
  f->assignFocus();
  host().typeText("reader@larkmoss.example");
  // Each press takes in one more word to the left. A dot and an @ both end a word, so two presses
  // select the two words after the @ together with the dot between them.
  key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT | KeyboardEvent::CONTROL);
  key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT | KeyboardEvent::CONTROL);
  host().advanceFrames(1);
  shot("text-input");
  EXPECT_EQ(f->selectedText(), "larkmoss.example");
  // Ends the selection, so that the second picture shows the caret alone.
  key(KeyboardEvent::RIGHT);
  host().advanceFrames(1);
  shot("text-input-caret");
}

TEST_F(NativeTextInputTest, AFrozenFieldShowsItsPictureAndTakesNoInput) {
  auto f = field();
  f->setText("Topic");
  // The field gets the focus first so that the test can show freezing takes it away.
  f->assignFocus();
  f->freeze();
  EXPECT_TRUE(f->frozen());
  EXPECT_FALSE(f->hasFocus());
  ASSERT_TRUE(f->stillPicture());
  // The picture is measured in window pixels, not stage units: 520 * 450 / 640 = 365.6, rounded up
  // to 366.
  EXPECT_EQ(f->stillPicture()->width(), int(std::ceil(520 * 450.0 / 640)));
  // A frozen field must neither take the focus from a tap nor accept what is typed after it.
  tapOn(*f);
  host().typeText("x");
  EXPECT_EQ(f->text(), "Topic");
  f->unfreeze();
  tapOn(*f);
  host().typeText("s");
  EXPECT_TRUE(f->hasFocus());
  // The tap puts the caret somewhere inside the word, so the test only asks that the new letter is
  // there; the word itself has no s.
  EXPECT_NE(f->text().find('s'), std::string::npos);
}

// Undo walks back through the edits (characters typed in a row as one step), redo forward
// again; each puts the caret back where that side of the edit left it, wherever it went since.
TEST_F(NativeTextInputTest, UndoAndRedoWalkTheFieldsEditsAndPutTheCaretBack) {
  auto f = field();
  f->assignFocus();
  host().typeText("a");
  host().typeText("b");
  host().typeText("c");
  key(KeyboardEvent::BACKSPACE);
  key(KeyboardEvent::LEFT);
  host().typeText("X");
  Clipboard::setText("!!");
  key('V', KeyboardEvent::CONTROL);  // at the caret, not at the end
  EXPECT_EQ(f->text(), "aX!!b");
  key(KeyboardEvent::END);

  using Seen = std::vector<std::pair<std::string, int>>;
  auto walk = [&](uint32_t code, uint32_t mods, int times) {
    Seen seen;
    for (int i = 0; i < times; ++i) {
      key(code, mods);
      seen.emplace_back(f->text(), f->selectionActiveIndex());
    }
    return seen;
  };
  EXPECT_EQ(walk('Z', KeyboardEvent::CONTROL, 5),
            (Seen{{"aXb", 2}, {"ab", 1}, {"abc", 3}, {"", 0}, {"", 0}}));
  key(KeyboardEvent::HOME);
  EXPECT_EQ(walk('Z', KeyboardEvent::CONTROL | KeyboardEvent::SHIFT, 2),
            (Seen{{"abc", 3}, {"ab", 2}}));
  key(KeyboardEvent::HOME);
  EXPECT_EQ(walk('Y', KeyboardEvent::CONTROL, 3), (Seen{{"aXb", 2}, {"aX!!b", 4}, {"aX!!b", 4}}));

  // A new edit drops what could be redone; a text set by the program starts afresh.
  key('Z', KeyboardEvent::CONTROL);
  host().typeText("Q");
  EXPECT_FALSE(f->redo());
  EXPECT_EQ(f->text(), "aXQb");
  f->setText("fresh");
  EXPECT_FALSE(f->undo());
  EXPECT_EQ(f->text(), "fresh");

  // The history is bounded: the oldest steps go first.
  f->setText("");
  const int steps = int(NativeTextInput::MAX_UNDO) + 50;
  for (int i = 0; i < steps; ++i) {
    f->selectRange(i, i);  // the caret moved: the next character is a step of its own
    host().typeText("x");
  }
  int undone = 0;
  while (f->undo()) ++undone;
  EXPECT_EQ(undone, int(NativeTextInput::MAX_UNDO));
  EXPECT_EQ(f->text(), std::string(50, 'x'));
}

// A middle click pastes the primary selection where it lands, focusing the field; what the
// user selects in a field becomes the primary selection. A password field neither gives nor
// takes it, and a click beside the field changes nothing.
TEST_F(NativeTextInputTest, AMiddleClickPastesThePrimarySelectionWhereItLands) {
  auto f = field();
  f->setText("Seven of Cups");
  f->selectRange(0, 5);
  EXPECT_EQ(Clipboard::primaryText(), "Seven");
  f->setText("Seven of Cups");

  // Where a press in the middle of the text puts the caret is where the paste goes.
  host().tap(300, 328);
  const int at = f->selectionActiveIndex();
  ASSERT_GT(at, 0);
  ASSERT_LT(at, f->length());
  f->releaseFocus();
  Clipboard::setPrimaryText("Moon ");
  host().middleClick(300, 328);
  EXPECT_TRUE(f->hasFocus());
  EXPECT_EQ(f->text(), "Seven of Cups"s.insert(size_t(at), "Moon "));
  EXPECT_EQ(f->selectionActiveIndex(), at + 5);
  key('Z', KeyboardEvent::CONTROL);
  EXPECT_EQ(f->text(), "Seven of Cups");

  host().middleClick(61, 328);
  EXPECT_EQ(f->text(), "Moon Seven of Cups");
  host().middleClick(300, 600);  // beside the field
  EXPECT_EQ(f->text(), "Moon Seven of Cups");

  f->setDisplayAsPassword(true);
  f->selectRange(0, 4);
  EXPECT_EQ(Clipboard::primaryText(), "Moon ");
  host().middleClick(61, 328);
  EXPECT_EQ(f->text(), "Moon Seven of Cups");
}

// An input method's composition shows at the caret in place of the selection, underlined, and
// becomes text only once typed; meanwhile its keys are the input method's and its window
// follows the caret.
TEST_F(NativeTextInputTest, AnInputMethodsCompositionShowsAtTheCaretUntilItIsTyped) {
  auto f = field();
  f->setColor(0x202020);
  std::vector<uint32_t> appKeys;
  auto sub = NativeApplication::instance().subscribe(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    appKeys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
  });
  int changes = 0;
  f->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  EXPECT_TRUE(host().textInputArea().isEmpty());
  f->assignFocus();
  host().typeText("new moon");
  f->selectRange(4, 8);
  changes = 0;

  ScriptPlayer player(host(), [&](int n) { host().advanceFrames(n); }, "");
  ASSERT_TRUE(player.play("compose \u3064\u304D\n")) << player.error();
  EXPECT_EQ(f->text(), "new moon");
  EXPECT_EQ(f->composition(), "\u3064\u304D");
  EXPECT_EQ(changes, 0);

  // Drawn as the text it would make, with a line under the composition alone.
  auto picture = [](const NativeTextInput& field) {
    auto b = BitmapData::create(520, 56, true, 0);
    field.drawViewPortToBitmapData(*b);
    return b;
  };
  auto plain = NativeTextInput::create();
  plain->setFontSize(30);
  plain->setBackgroundColor(0xFFFFFF);
  plain->setColor(0x202020);
  plain->setViewPort({60, 500, 520, 56});
  plain->setText("new \u3064\u304D");
  plain->attachTo(&stage());
  auto shown = picture(*f), expected = picture(*plain);
  int above = 0, below = 0, left = 0;
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 520; ++x)
      if (shown->getPixel32(x, y) != expected->getPixel32(x, y))
        (y < 36 ? above : below)++, left += x < 50;
  EXPECT_EQ(above, 0);
  EXPECT_GT(below, 20);
  EXPECT_EQ(left, 0);  // "new " is not underlined

  // Its keys go to the input method: nothing edits the text, nothing answers the dialog.
  key(KeyboardEvent::BACKSPACE);
  key(KeyboardEvent::ENTER);
  key(KeyboardEvent::ESCAPE);
  EXPECT_EQ(f->text(), "new moon");
  EXPECT_EQ(f->composition(), "\u3064\u304D");
  EXPECT_TRUE(appKeys.empty());

  // The input method's window stands at the caret inside the field, which the composition's
  // own caret moves.
  const Host::Viewport v = host().viewport();
  const double kx = double(v.width) / stage().designWidth();
  host().composeText("\u3064\u304D", 0);
  const Rectangle start = host().textInputArea();
  host().composeText("\u3064\u304D", 2);
  const Rectangle end = host().textInputArea();
  EXPECT_GT(end.x, start.x + 20 * kx);
  EXPECT_GT(start.x, v.x + 60 * kx);
  EXPECT_LT(end.right(), v.x + 580 * kx);
  EXPECT_GT(start.y, v.y + 300 * kx * 0.9);

  // Typed, it takes the selection's place as one edit.
  ASSERT_TRUE(player.play("type \u6708\n")) << player.error();
  EXPECT_EQ(f->text(), "new \u6708");
  EXPECT_EQ(f->composition(), "");
  EXPECT_EQ(changes, 1);
  key('Z', KeyboardEvent::CONTROL);
  EXPECT_EQ(f->text(), "new moon");

  // Ended empty or by a press in the field, it leaves the text as it was; losing the focus
  // types it, as it was shown.
  host().composeText("x");
  host().composeText("");
  EXPECT_EQ(f->composition(), "");
  key(KeyboardEvent::BACKSPACE);  // the field's again
  EXPECT_EQ(f->text(), "new ");
  host().composeText("z");
  host().tap(300, 328);
  EXPECT_EQ(f->composition(), "");
  EXPECT_TRUE(f->hasFocus());
  host().composeText("y");
  f->releaseFocus();
  EXPECT_EQ(f->composition(), "");
  EXPECT_EQ(f->text(), "new y");
  EXPECT_TRUE(host().textInputArea().isEmpty());
}

// A press beside a field in mid-composition keeps what the user saw there, as one edit. The
// input method, reset then, commits the composition once text input is on again, in whatever
// field has the focus by then: that late commit is typed nowhere, and whatever comes after it
// is typed as usual.
TEST_F(NativeTextInputTest, ACompositionTheFocusLeavesIsTypedThereAndItsLateCommitNowhere) {
  const std::string longText = "日月金木水火土竹戈十大中";  // 36 bytes: SDL sends two pieces
  struct Case {
    const char* what;
    std::string script;  // played with "from" focused and "mail " typed in it
    std::string from, to;
  };
  const std::vector<Case> cases = {
      {"then the other field", "compose 金\ntap 300 700\ntap 300 448\ncommit 金\ncommit x\n",
       "mail 金", "x"},
      {"straight into the other field", "compose 金\ntap 300 448\ncommit 金\ntype y\n",
       "mail 金", "y"},
      {"back into the same field", "compose 金\ntap 300 700\ntap 570 328\ncommit 金\n",
       "mail 金", ""},
      {"a candidate other than the text shown",
       "compose 日月\ntap 300 448\ncommit 明\ncommit 木\n", "mail 日月", "木"},
      {"long text in pieces",
       "compose " + longText + "\ntap 300 448\ncommit " + longText.substr(0, 30) +
           "\ncommit " + longText.substr(30) + "\ncommit x\n",
       "mail " + longText, "x"},
      // Input methods clear their composition as text input starts again, before the commit.
      {"after empty compositions",
       "compose 金\ntap 300 448\ncompose\ncompose\ncommit 金\ncommit x\n", "mail 金", "x"},
      // No commit is coming once a key gets past the input method or it composes anew.
      {"a key first", "compose 金\ntap 300 448\nkey end\ncommit 金\n", "mail 金", "金"},
      {"a new composition first", "compose 金\ntap 300 448\ncompose 木\ncommit 木\n", "mail 金",
       "木"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto from = field();
    auto to = NativeTextInput::create();
    to->setFontSize(30);
    to->setViewPort({60, 420, 520, 56});
    to->attachTo(&stage());
    std::vector<std::string> fromEvents;
    from->addEventListener(Event::CHANGE, [&](Event&) { fromEvents.push_back(from->text()); });
    from->addEventListener(FocusEvent::FOCUS_OUT, [&](Event&) { fromEvents.push_back("out"); });
    from->assignFocus();
    host().typeText("mail ");
    fromEvents.clear();
    ScriptPlayer player(host(), [&](int n) { host().advanceFrames(n); }, "");
    ASSERT_TRUE(player.play(c.script)) << player.error();
    EXPECT_EQ(from->text(), c.from);
    EXPECT_EQ(to->text(), c.to);
    EXPECT_EQ(from->composition(), "");
    // Typed before the focus went, so whoever listens for either sees the text it kept.
    EXPECT_EQ(fromEvents, (std::vector<std::string>{c.from, "out"}));
    // One edit of its own, not joined to the typing before it.
    from->assignFocus();
    key('Z', KeyboardEvent::CONTROL);
    EXPECT_EQ(from->text(), "mail ");
    from->dispose();
    to->dispose();
    host().advanceFrames(60);  // the next case's first press is no double click
  }

  // A field disposed of in mid-composition sends no "change"; its late commit is dropped too.
  auto from = field();
  auto to = NativeTextInput::create();
  to->setViewPort({60, 420, 520, 56});
  to->attachTo(&stage());
  int changes = 0;
  from->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  from->assignFocus();
  host().composeText("金");
  from->dispose();
  EXPECT_EQ(changes, 0);
  to->assignFocus();
  host().commitText("金");
  host().commitText("x");
  EXPECT_EQ(to->text(), "x");
}
