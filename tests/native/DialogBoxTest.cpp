/*
 * Checks the desktop message box: its layout, the ways to close it and what each one reports. A
 * button reports its index counting from 0, while the close control and Escape report CLOSED
 * instead. Several boxes can be open at once, and closeAll() removes them together without calling
 * their callbacks. Each test names a desktop profile first, because the fixture fixes the profile
 * when the stage is first used.
 */
#include "platform/native/DialogBox.h"

#include "NativeFixture.h"
#include "platform/events/KeyboardEvent.h"

using namespace platform;

namespace {
class DialogBoxTest : public NativeFixture {};
}  // namespace

TEST_F(DialogBoxTest, AButtonClosesTheBoxAndReportsItsIndex) {
  host("windows");
  std::vector<int> reports;
  auto box = DialogBox::open(stage(), "", "Do you want to delete this entry?", {"YES", "NO"}, "ask",
                             [&](int b) { reports.push_back(b); });
  host().advanceFrames(1);
  shot("dialog-box-ask");
  // Buttons in the order given, left to right, inside a box centred on the stage.
  auto yes = box->button(0)->getBounds(nullptr), no = box->button(1)->getBounds(nullptr);
  EXPECT_LT(yes.x, no.x);
  // The stage is 640 units wide, so its middle is at 320. The vertical middle comes from the box's
  // own content height.
  EXPECT_NEAR(box->box().x + box->box().width / 2, 320, 1);
  EXPECT_NEAR(box->box().y + box->box().height / 2, box->contentHeight() / 2, 1);
  tapOn(*box->button(0));
  EXPECT_EQ(reports, std::vector<int>{0});
  EXPECT_EQ(DialogBox::openBoxes(), 0);
  EXPECT_EQ(box->parent(), nullptr);
}

TEST_F(DialogBoxTest, TheCloseControlAndEscapeCloseWithoutAButton) {
  host("mac");
  for (bool useKey : {false, true}) {
    std::vector<int> reports;
    auto box = DialogBox::open(stage(), "Server message", "A new deck is out.", {"OK"}, "info",
                               [&](int b) { reports.push_back(b); });
    // Both ways out have to give the same single report, so they share one body.
    if (useKey)
      host().keyDown(KeyboardEvent::ESCAPE);
    else
      tapOn(*box->closeControl());
    EXPECT_EQ(reports, std::vector<int>{DialogBox::CLOSED});
    EXPECT_FALSE(box->isOpen());
  }
}

TEST_F(DialogBoxTest, CloseAllClosesEveryBoxWithoutReports) {
  host("windows");
  int reports = 0;
  auto first = DialogBox::open(stage(), "First", "One", {"OK"}, "warning", [&](int) { ++reports; });
  auto second = DialogBox::open(stage(), "Something went wrong", "The e-mail could not be sent.",
                                {"Retry", "Cancel"}, "error", [&](int) { ++reports; });
  EXPECT_EQ(DialogBox::openBoxes(), 2);
  shot("dialog-box-error-over-warning");
  // The second box's picture of the window shows the first box dimmed below it.
  EXPECT_NE(second->backdrop()->getPixel32(225, 487), first->backdrop()->getPixel32(225, 487));
  DialogBox::closeAll();
  EXPECT_EQ(DialogBox::openBoxes(), 0);
  // Only the fixture's backdrop is left on the stage.
  EXPECT_EQ(stage().numChildren(), 1);
  EXPECT_EQ(reports, 0);
  // Taps the middle of the stage, where the boxes were: a closed box must not answer a late press.
  host().tap(320, 480);
  EXPECT_EQ(reports, 0);
}

TEST_F(DialogBoxTest, TheTitleLineIsLeftOutWhenEmpty) {
  host("windows");
  auto titled = DialogBox::open(stage(), "Title", "Text", {"OK"}, "info");
  // The height is noted before closing, so that the second box can open on an empty stage and
  // still be compared.
  double withTitle = titled->box().height;
  DialogBox::closeAll();
  auto bare = DialogBox::open(stage(), "", "Text", {"OK"}, "info");
  // Leaving out the title must make the box at least 40 units lower, so an empty line kept in its
  // place would not pass.
  EXPECT_LE(bare->box().height, withTitle - 40);
}
