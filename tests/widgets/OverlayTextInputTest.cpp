/*
 * Runs the overlay dialog, the native text input it wraps and the helper that turns a layout's
 * text field into such an input, with no real screen. The fixture resets the application, opens a
 * headless host and registers the layout and button pictures before a test body builds its
 * overlay. Tests then show overlays or put inputs on the stage, drive them with taps, keys and
 * simulated time, and check the display tree, the texts and which callbacks ran. The screen fit,
 * the clipboard and the registered assets outlive a single object, so they are set up again for
 * each test.
 */
#include "support/AppAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/ui/NativeText.h"
#include "larkmoss/ui/OverlayTextInput.h"
#include "platform/display/BitmapData.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/Clipboard.h"
#include "platform/text/TextField.h"
#include "support/HostHelpers.h"

using larkmoss::tools::FormHelper;
using larkmoss::ui::NativeText;
using larkmoss::ui::OverlayTextInput;
using platform::KeyboardEvent;

namespace {

// A headless host of a phone whose screen stretches the design space, the overlay's layout and
// button pictures in the registry.
class OverlayTextInputTest : public testing::Test {
 protected:
  // The screen fit and the clipboard backend are static, so a value left by an earlier test would
  // carry over unless it is cleared here. The layout goes in under the name the overlay itself
  // uses, and has to be there before a test constructs one.
  void SetUp() override {
    testsupport::resetApplication();
    OverlayTextInput::setScreenFit(nullptr);
    platform::Clipboard::setBackend({});
    _host = std::make_unique<platform::HeadlessHost>(1080, 1920);
    testsupport::registerLayout(OverlayTextInput::LAYOUT,
                                testsupport::layoutText(OverlayTextInput::LAYOUT));
    testsupport::registerPicture("ButtonIdle",
                                 platform::BitmapData::create(420, 96, false, 0xFFD8C8A0));
    testsupport::registerPicture("ButtonPressed",
                                 platform::BitmapData::create(420, 96, false, 0xFF6A5A30));
  }
  // Overlays and inputs are locals of the test bodies, so the tests' own handles are gone before
  // the host and its stage are destroyed here.
  void TearDown() override {
    OverlayTextInput::setScreenFit(nullptr);
    _host.reset();
    testsupport::resetApplication();
  }

  platform::HeadlessHost& host() { return *_host; }
  platform::Stage& stage() { return _host->stage(); }

  void tapOn(const platform::DisplayObject& o) { testsupport::tapOn(host(), o); }
  // Sends a key code and modifiers only, for shortcuts and caret moves. Characters to be typed go
  // through the host's typeText instead.
  void key(uint32_t code, uint32_t mods = 0) { host().keyDown(code, 0, mods); }

  // The e-mail dialog as its caller shows it.
  void showMailDialog(OverlayTextInput& overlay, OverlayTextInput::Callback send,
                      OverlayTextInput::Callback cancel,
                      std::optional<std::string> from = std::string("Ann")) {
    // A value in `from` replaces the second input's text, while nullopt leaves what is already
    // there.
    overlay.show(&stage(), "Please enter the e-mail address", "reader@mail.example", "SEND",
                 "CANCEL", std::move(send), std::move(cancel), true, "From (optional)", from, true);
  }

  void shot(const std::string& name) { testsupport::shot(host(), name); }

 private:
  std::unique_ptr<platform::HeadlessHost> _host;
};

// A null pointer counts as not shown, so a test can ask about a missing button or message
// directly. A hidden ancestor makes the answer false as well.
bool shows(const platform::DisplayObjectPtr& o) {
  return o && o->stage() && o->isVisibleInTree();
}

// The two buttons are independent, so all four combinations of callbacks are tried.
TEST_F(OverlayTextInputTest, ButtonsShowForTheCallbacksGiven) {
  struct Case {
    bool validate, cancel;
  };
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    // The label is the two flags as digits: validate without cancel reads "10".
    SCOPED_TRACE(std::to_string(c.validate) + std::to_string(c.cancel));
    auto overlay = std::make_shared<OverlayTextInput>();
    // Both captions are passed in every case, so it is the null callback, not an empty caption,
    // that leaves a button out.
    overlay->show(&stage(), "Do you want to save?", "", "SAVE", "EXIT",
                  c.validate ? OverlayTextInput::Callback([] {}) : nullptr,
                  c.cancel ? OverlayTextInput::Callback([] {}) : nullptr, false);
    // No frame has run yet: show puts the overlay on the stage within the call itself.
    EXPECT_EQ(overlay->stage(), &stage());
    EXPECT_EQ(shows(overlay->validateButton()), c.validate);
    EXPECT_EQ(shows(overlay->cancelButton()), c.cancel);
    // No input asked for: none is put on the stage.
    EXPECT_FALSE(overlay->input()->stage());
    EXPECT_FALSE(overlay->secondInput()->stage());
    EXPECT_EQ(overlay->message()->text(), "Do you want to save?");
    overlay->hide();
    EXPECT_FALSE(overlay->stage());
  }
}

TEST_F(OverlayTextInputTest, TheMailDialogShowsBothInputsAndFocusesTheSenderAfterTheDelay) {
  auto overlay = std::make_shared<OverlayTextInput>();
  showMailDialog(
      *overlay, [] {}, [] {});
  const auto& first = overlay->input();
  const auto& second = overlay->secondInput();
  EXPECT_TRUE(shows(first));
  EXPECT_TRUE(shows(second));
  EXPECT_EQ(first->text(), "reader@mail.example");
  EXPECT_EQ(second->text(), "Ann");
  // The second message, in the face given and at the layout's own size.
  ASSERT_TRUE(shows(overlay->secondMessage()));
  EXPECT_EQ(overlay->secondMessage()->text(), "From (optional)");
  EXPECT_NE(overlay->secondMessage()->textfield->htmlText().find(
                "<font face=\"Times New Roman\" size=\"30\""),
            std::string::npos);
  // The native fields float above the overlay.
  EXPECT_GT(stage().getChildIndex(first->nativeField().get()),
            stage().getChildIndex(overlay.get()));

  // Focus is still absent at 0.15 s and present at 0.15 + 0.1 = 0.25 s, so the delay may be
  // changed only between those two times without touching this test.
  host().advance(0.15);
  EXPECT_FALSE(second->hasFocus());
  host().advance(0.1);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_FALSE(first->hasFocus());
  shot("overlay-mail-dialog");

  // Shown again as a message: the inputs go, and an absent sender keeps the earlier one.
  overlay->show(&stage(), "Sending...", "", "", "", nullptr, nullptr, false);
  EXPECT_FALSE(first->isVisibleInTree());
  EXPECT_FALSE(second->isVisibleInTree());
  EXPECT_FALSE(shows(overlay->secondMessage()));
  EXPECT_FALSE(shows(overlay->validateButton()));
  // Set while the inputs are hidden, so the next check can tell a kept text from a rewritten one:
  // had show filled in a default, "Bea" would be lost.
  second->setText("Bea");
  showMailDialog(
      *overlay, [] {}, [] {}, std::nullopt);
  EXPECT_EQ(second->text(), "Bea");
  overlay->hide();
  // The native field is a child of the stage and not of its wrapper, so hide has to take both
  // away. A field left behind would float over whatever is shown next.
  EXPECT_FALSE(first->stage());
  EXPECT_FALSE(second->stage());
  EXPECT_FALSE(first->nativeField()->stage());
}

// Half a second is well past the focus delay, so a focus request that survived hide would have
// fired by now. The check asks for the focused field overall, which covers both inputs.
TEST_F(OverlayTextInputTest, AHideBeforeTheDelayGivesNoFocus) {
  auto overlay = std::make_shared<OverlayTextInput>();
  showMailDialog(
      *overlay, [] {}, [] {});
  overlay->hide();
  host().advance(0.5);
  EXPECT_EQ(platform::NativeTextInput::focused(), nullptr);
}

// Show is called twice with no hide between. The second call must replace the callbacks and must
// not attach the button handlers again, or one tap could run a callback twice.
TEST_F(OverlayTextInputTest, APressRunsTheLatestCallbackOnceAndTheHandlersAreNotDoubled) {
  std::vector<std::string> runs;
  auto overlay = std::make_shared<OverlayTextInput>();
  overlay->show(
      &stage(), "first", "", "OK", "CANCEL", [&] { runs.push_back("first ok"); },
      [&] { runs.push_back("first cancel"); }, false);
  overlay->show(
      &stage(), "second", "", "OK", "CANCEL", [&] { runs.push_back("second ok"); },
      [&] { runs.push_back("second cancel"); }, false);
  host().step();
  tapOn(*overlay->validateButton());
  tapOn(*overlay->validateButton());
  // Two taps but one entry: the first press uses the callback up. The cancel callback is still
  // there afterwards, so each button spends only its own.
  EXPECT_EQ(runs, (std::vector<std::string>{"second ok"}));
  tapOn(*overlay->cancelButton());
  EXPECT_EQ(runs, (std::vector<std::string>{"second ok", "second cancel"}));
  // The overlay never hides itself.
  EXPECT_EQ(overlay->stage(), &stage());
  overlay->hide();
}

// The buttons belong to the one registered layout, and an overlay borrows them from construction
// until it is hidden or destroyed. If one failed to return them, the next overlay would find none.
TEST_F(OverlayTextInputTest, TheLayoutsButtonsGoBackForTheNextOverlay) {
  auto first = std::make_shared<OverlayTextInput>();
  first->show(
      &stage(), "one", "", "OK", "CANCEL", [] {}, [] {}, false);
  first->hide();
  auto second = std::make_shared<OverlayTextInput>();
  second->show(
      &stage(), "two", "", "OK", "CANCEL", [] {}, [] {}, false);
  EXPECT_TRUE(shows(second->validateButton()));
  EXPECT_TRUE(shows(second->cancelButton()));
  second->hide();
  // An overlay dropped without being hidden gives them back too.
  { auto unused = std::make_shared<OverlayTextInput>(); }
  auto third = std::make_shared<OverlayTextInput>();
  // This overlay has not been shown yet, so the buttons must have been taken in its constructor.
  EXPECT_TRUE(third->validateButton());
  EXPECT_TRUE(third->cancelButton());
  third->hide();
  // A hidden overlay that an owner still holds leaves a newer one its buttons when it goes.
  auto fourth = std::make_shared<OverlayTextInput>();
  fourth->show(
      &stage(), "four", "", "OK", "CANCEL", [] {}, [] {}, false);
  // Both overlays gave their buttons back when hidden, and the fourth holds them now. Their
  // destructors must not return them a second time, which would pull them out of the dialog on
  // screen.
  third.reset();
  first.reset();
  EXPECT_TRUE(shows(fourth->validateButton()));
  EXPECT_TRUE(shows(fourth->cancelButton()));
  fourth->hide();
}

// The fit scales and shifts y only: with 0.8 and 40, a field at y = 500 would land at 500 x 0.8 +
// 40 = 440. The x position and the width stay as in the layout, the width cut to a whole number.
TEST_F(OverlayTextInputTest, InputsAreFittedToTheScreenLikeTheContent) {
  OverlayTextInput::setScreenFit([] { return OverlayTextInput::ScreenFit{0.8, 40}; });
  auto layout = larkmoss::tools::AssetLoader::getInstance().getSwf(OverlayTextInput::LAYOUT);
  auto* field = dynamic_cast<platform::TextField*>(layout->getChildByName("txtSecondInput"));
  ASSERT_TRUE(field);
  auto overlay = std::make_shared<OverlayTextInput>();
  showMailDialog(
      *overlay, [] {}, [] {});
  const auto& input = overlay->secondInput();
  EXPECT_DOUBLE_EQ(input->y(), field->y() * 0.8 + 40);
  EXPECT_EQ(input->x(), field->x());
  EXPECT_EQ(input->width(), uint32_t(field->boxWidth()));
  // The native field sits inside the border the wrapper draws.
  platform::Rectangle port = input->nativeField()->viewPort();
  // The border is 5 units thick, so the native field starts 5 in from the left and top and must
  // end at least 5 before the right and bottom.
  EXPECT_EQ(port.x, input->x() + 5);
  EXPECT_EQ(port.y, input->y() + 5);
  EXPECT_LE(port.y + port.height, input->y() + input->height() - 5);
  EXPECT_LE(port.x + port.width, input->x() + input->width() - 5);
  overlay->hide();
}

TEST_F(OverlayTextInputTest, TypingSelectingPastingAndDeletingReachTheInputWithTheirText) {
  auto overlay = std::make_shared<OverlayTextInput>();
  overlay->show(
      &stage(), "Topic", "", "OK", "", [] {}, nullptr, true);
  host().step();
  // Typed text goes to the focused input, so the tap has to come before typeText.
  tapOn(*overlay->input());
  ASSERT_TRUE(overlay->input()->hasFocus());
  host().typeText("Caf\xC3\xA9 \xF0\x9F\x8C\x99 na\xC3\xAFve");  // "Café 🌙 naïve"
  EXPECT_EQ(overlay->getLastInputText(), "Caf\xC3\xA9 \xF0\x9F\x8C\x99 na\xC3\xAFve");
  // Select "naïve" from the end, copy it, paste it at the start, then delete the moon.
  for (int i = 0; i < 5; ++i) key(KeyboardEvent::LEFT, KeyboardEvent::SHIFT);
  key('C', KeyboardEvent::CONTROL);
  EXPECT_EQ(platform::Clipboard::text(), "na\xC3\xAFve");
  // Home without Shift drops the selection, so the paste inserts at the start instead of replacing
  // the copied word. The caret ends up behind the pasted text, where the space is then typed.
  key(KeyboardEvent::HOME);
  key('V', KeyboardEvent::CONTROL);
  host().typeText(" ");
  EXPECT_EQ(overlay->getLastInputText(), "na\xC3\xAFve Caf\xC3\xA9 \xF0\x9F\x8C\x99 na\xC3\xAFve");
  key(KeyboardEvent::END);
  // Six steps left from the end pass the five letters of "naïve" and the space before it, which
  // puts the caret right behind the moon. The first Backspace removes the moon whole, though it is
  // four bytes in UTF-8, and the second removes one of the two spaces left side by side.
  for (int i = 0; i < 6; ++i) key(KeyboardEvent::LEFT);
  key(KeyboardEvent::BACKSPACE);
  key(KeyboardEvent::BACKSPACE);
  EXPECT_EQ(overlay->getLastInputText(), "na\xC3\xAFve Caf\xC3\xA9 na\xC3\xAFve");
  shot("overlay-typed");
  overlay->hide();
}

TEST_F(OverlayTextInputTest, NativeTextHeightFollowsItsFontLinesAndBorder) {
  // Builds inputs that differ only in line count and border, so differences between their heights
  // isolate one part at a time.
  auto make = [&](uint32_t lines, uint32_t border) {
    auto input = NativeText::create(lines);
    input->setFontSize(30);
    input->setWidth(400.7);
    input->setBorderThickness(border);
    stage().addChild(input);
    return input;
  };
  auto plain = make(1, 0), framed = make(1, 5), twoLines = make(2, 0);
  // A width of 400.7 is cut to 400, not rounded.
  EXPECT_EQ(plain->width(), 400u);
  EXPECT_EQ(framed->height(), plain->height() + 10);
  // Two lines minus one line leaves the height of a single line. With a line of 35, say, the plain
  // input should be about 39 high, and the framed one 10 more for its 5 units of border at top and
  // bottom.
  const uint32_t fontHeight = twoLines->height() - plain->height();
  EXPECT_GE(fontHeight, 30u);
  EXPECT_LE(fontHeight, 40u);
  EXPECT_NEAR(plain->height(), fontHeight + 4, 1);
  // Writing a height does nothing; no border draws nothing.
  plain->setHeight(300);
  EXPECT_NEAR(plain->height(), fontHeight + 4, 1);
  EXPECT_TRUE(plain->graphics().bounds().isEmpty());
  EXPECT_FALSE(framed->graphics().bounds().isEmpty());
}

TEST_F(OverlayTextInputTest, NativeTextFillsInsideItsBorderWithItsBackground) {
  auto input = NativeText::create();
  input->setFontSize(30);
  input->setWidth(300);
  input->setBorderColor(0xFF0000);
  input->setBorderThickness(5);
  input->setBackgroundColor(0x00FF00);
  stage().addChild(input);
  // The wrapper alone, without the native field above it.
  auto pixels = platform::BitmapData::create(320, 80, true, 0);
  pixels->draw(*input);
  // The mask drops the alpha byte, so only the colour is compared. x = 150 lies in the middle of
  // the 300-wide input, while x = 1 falls within the 5-unit left border.
  EXPECT_EQ(pixels->getPixel32(150, 25) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(pixels->getPixel32(1, 25) & 0xFFFFFF, 0xFF0000u);
  input->setBackgroundColor(0x0000FF);
  // Cleared first, so that the colour read next comes from the new drawing and not from the
  // earlier one.
  pixels->fillRect(pixels->rect(), 0);
  pixels->draw(*input);
  EXPECT_EQ(pixels->getPixel32(150, 25) & 0xFFFFFF, 0x0000FFu);
}

// Focus and change listeners are attached to the native field, click listeners to the wrapper. The
// subscriptions last as long as their handles, so these are kept in locals.
TEST_F(OverlayTextInputTest, NativeEventsComeFromTheFieldAndOthersFromTheWrapper) {
  auto input = NativeText::create();
  input->setFontSize(30);
  input->setWidth(300);
  input->setBorderThickness(5);
  input->setPosition(100, 400);
  stage().addChild(input);
  std::vector<std::string> seen;
  auto focus = input->subscribe(platform::FocusEvent::FOCUS_IN,
                                [&](platform::Event& e) { seen.push_back("focusIn"); });
  auto change = input->subscribe(platform::Event::CHANGE,
                                 [&](platform::Event&) { seen.push_back("change"); });
  auto click = input->subscribe(platform::MouseEvent::CLICK,
                                [&](platform::Event&) { seen.push_back("click"); });
  input->assignFocus();
  host().typeText("x");
  EXPECT_EQ(input->nativeField()->hasEventListener(platform::FocusEvent::FOCUS_IN), true);
  EXPECT_FALSE(input->nativeField()->hasEventListener(platform::MouseEvent::CLICK));
  // The frame's edge is the wrapper's own, outside the native field.
  host().tap(102, 420);
  EXPECT_EQ(seen, (std::vector<std::string>{"focusIn", "change", "click"}));
  // Dropped handles stop listening.
  focus.reset();
  // Focus is released first so that assigning it again is a real change of focus. With the handle
  // dropped, the count must stay at 3.
  input->nativeField()->releaseFocus();
  input->assignFocus();
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(OverlayTextInputTest, AFrozenInputShowsItsPictureInPlaceOfTheField) {
  auto input = NativeText::create();
  input->setFontSize(30);
  input->setWidth(300);
  input->setBorderThickness(5);
  stage().addChild(input);
  input->setText("still");
  input->freeze();
  // Stops the test here if there is no picture, since the position check below dereferences it.
  // The picture sits at x = 5, inside the border, where the native field was.
  ASSERT_TRUE(input->snapshot());
  EXPECT_FALSE(input->nativeField()->visible());
  EXPECT_EQ(input->snapshot()->x(), 5);
  input->unfreeze();
  EXPECT_FALSE(input->snapshot());
  EXPECT_TRUE(input->nativeField()->visible());
}

TEST_F(OverlayTextInputTest, ALayoutFieldBecomesANativeInputWithItsSettings) {
  auto layout = testsupport::registerLayout("Fields", R"(<layout width="640" height="960">
      <text name="sized" x="50" y="300" width="540" height="56" font="Times New Roman" size="30.7"
            color="#1A1422" border="true" borderColor="#E8C872" backgroundColor="#F6EEDC">hello</text>
      <text name="plain" x="10" y="20" width="200" height="40" size="0">x</text>
      <text name="other" x="0" y="0" width="10" height="10">y</text>
    </layout>)");
  // A size of 30.7 is cut to 30, and a size of 0 falls back to 12. A field with a border gets 5
  // units of it, one without gets 0.
  struct Case {
    const char* name;
    double fontSize;
    uint32_t border;
  };
  for (Case c : {Case{"sized", 30, 5}, Case{"plain", 12, 0}}) {
    SCOPED_TRACE(c.name);
    auto* field = dynamic_cast<platform::TextField*>(layout->getChildByName(c.name));
    ASSERT_TRUE(field);
    auto input = FormHelper::cloneStageText(field);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->name(), c.name);
    EXPECT_EQ(input->nativeField()->fontSize(), c.fontSize);
    EXPECT_EQ(input->borderThickness(), c.border);
    EXPECT_EQ(input->x(), field->x());
    EXPECT_EQ(input->y(), field->y());
    EXPECT_EQ(input->width(), uint32_t(field->boxWidth()));
    EXPECT_EQ(input->text(), field->text());
    // Without the second argument the clone is left outside the layout and the original stays in
    // place, which is why "sized" can be looked up again below.
    EXPECT_EQ(input->parent(), nullptr);
  }
  auto* sized = dynamic_cast<platform::TextField*>(layout->getChildByName("sized"));
  auto input = FormHelper::cloneStageText(sized, true);
  EXPECT_EQ(input->borderColor(), 0xE8C872u);
  EXPECT_EQ(input->backgroundColor(), 0xF6EEDCu);
  EXPECT_EQ(input->nativeField()->color(), 0x1A1422u);
  EXPECT_EQ(layout->getChildByName("sized"), input.get());
  // With true, the clone takes over the field's name but not its depth: "sized" was the first of
  // three children, and its replacement is the last, above the others.
  EXPECT_EQ(layout->getChildIndex(input.get()), layout->numChildren() - 1);
  EXPECT_FALSE(FormHelper::cloneStageText(nullptr));
}

}  // namespace
