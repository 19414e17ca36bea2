/*
 * Checks how a dialog with options ends and what it reports: a callback with the outcome and the
 * number of the option picked. Each case creates a dialog, shows it on the fixture's stage and
 * acts on it by tap, key or direct call. The cases also check that input does not pass through an
 * open dialog to the screen below, and that a closed one does not report again.
 */
#include "platform/native/AlertDialog.h"

#include <vector>

#include "NativeFixture.h"
#include "platform/events/KeyboardEvent.h"

using namespace platform;

namespace {

// The option starts at -1, a value no case expects, so a missing report stands out. The outcome
// starts as Closed, the same as after a pick, so it proves something only together with `calls`.
struct Report {
  int calls = 0;
  AlertDialog::Outcome outcome = AlertDialog::Outcome::Closed;
  int option = -1;
};

// The callback keeps a reference to `r`, so the report must outlive the dialog; the cases declare
// it first for that reason.
std::shared_ptr<AlertDialog> question(Report& r) {
  return AlertDialog::create(
      "Delete entry", "Do you want to delete this entry from your journal?",
      {{"YES", AlertDialog::STYLE_DEFAULT}, {"NO", AlertDialog::STYLE_CANCEL}},
      [&r](AlertDialog::Outcome o, int option) {
        ++r.calls;
        r.outcome = o;
        r.option = option;
      });
}

class AlertDialogTest : public NativeFixture {};

}  // namespace

TEST_F(AlertDialogTest, TappingAnOptionReportsItsNumberOnceAndCloses) {
  for (int pick : {0, 1}) {
    Report r;
    auto d = question(r);
    d->show(stage());
    host().advanceFrames(2);
    // On the second pass this also shows that the first dialog is no longer counted as open.
    ASSERT_EQ(ModalPanel::openCount(), 1);
    if (pick == 0) shot("alert-dialog");
    // Kept so that its place can still be tapped once the dialog has closed.
    auto button = d->button(pick);
    tapOn(*button);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.outcome, AlertDialog::Outcome::Closed);
    // Options are numbered from 1 in the report: button 0 gives 1 and button 1 gives 2. That
    // leaves 0 for a dismissal.
    EXPECT_EQ(r.option, pick + 1);
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->parent(), nullptr);
    // A second tap where the button was reaches the screen below, not the closed dialog.
    tapOn(*button);
    EXPECT_EQ(r.calls, 1);
  }
}

TEST_F(AlertDialogTest, EscapeBackAndATapOutsideDismiss) {
  struct Case {
    const char* name;
    std::function<void(NativeFixture&, AlertDialog&)> act;
  };
  std::vector<Case> cases = {
      {"escape", [](NativeFixture& f, AlertDialog&) { f.host().keyDown(KeyboardEvent::ESCAPE); }},
      {"back", [](NativeFixture& f, AlertDialog&) { f.host().keyDown(KeyboardEvent::BACK); }},
      {"outside", [](NativeFixture& f, AlertDialog&) { f.host().tap(20, 20); }},
      {"dismiss", [](NativeFixture&, AlertDialog& d) { d.dismiss(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Report r;
    auto d = question(r);
    d->show(stage());
    // Acts straight after `show`, without advancing a frame, so the dialog must take input at
    // once.
    c.act(*this, *d);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.outcome, AlertDialog::Outcome::Cancelled);
    EXPECT_EQ(r.option, 0);
    EXPECT_FALSE(d->isOpen());
    // Dismissing a closed dialog must do nothing, or the caller would be told twice.
    d->dismiss();
    EXPECT_EQ(r.calls, 1);
  }
}

TEST_F(AlertDialogTest, KeysAndPressesDoNotReachTheScreenBelow) {
  host().setBackKeyExits(true);
  int keys = 0, clicks = 0;
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { ++keys; });
  stage().getChildAt(0)->addEventListener("click", [&](Event&) { ++clicks; });
  Report r;
  auto d = question(r);
  d->show(stage());
  host().keyDown('A');
  host().tap(320, 10);  // on the cover: a dismissal, not a press on the screen below
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(host().exitRequested());
  // A second tap close behind belongs to the dismissal; a tap of its own reaches the screen.
  host().tap(320, 10);
  EXPECT_EQ(clicks, 0);
  // Leaves enough time for the next tap to count as separate from the dismissal.
  host().advance(0.3);
  host().tap(320, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(AlertDialogTest, ATapInsideTheBoxButOffTheButtonsDoesNothing) {
  Report r;
  auto d = question(r);
  d->show(stage());
  // The tap is placed from the corner of the content's first child, 30 to the right and 10 down,
  // so it follows the box if the layout moves.
  auto top = d->content().getChildAt(0)->getBounds(nullptr);
  host().tap(top.x + 30, top.y + 10);
  EXPECT_EQ(r.calls, 0);
  EXPECT_TRUE(d->isOpen());
}

TEST_F(AlertDialogTest, KeepsItsProportionsOnAStretchedStageAndStacksLongOptions) {
  host("windows");
  Report r;
  auto d = AlertDialog::create("Rate This App",
                               "If you like this app, please spread the word and give it a good "
                               "rating!\nThank you! :)",
                               {{"Rate Now"}, {"Ask Me Later"}, {"Don't Ask Again", 1}},
                               [&](AlertDialog::Outcome, int o) { r.option = o; });
  d->show(stage());
  // 450 x 974 pixels: content units are square, so the layer is squeezed vertically.
  EXPECT_NEAR(d->content().scaleY(), (450.0 / 640) / (974.0 / 960), 1e-9);
  auto b0 = d->button(0)->getBounds(nullptr), b2 = d->button(2)->getBounds(nullptr);
  EXPECT_LT(b0.y, b2.y);  // stacked, first option on top
  shot("alert-dialog-stacked");
  tapOn(*d->button(2));
  EXPECT_EQ(r.option, 3);
}
