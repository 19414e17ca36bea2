/*
 * Drives the alert manager the way a user would: a question or message is shown, one frame passes,
 * the native object is found on the stage, and a button, key or outside tap answers it. The device
 * profile decides what appears, an AlertDialog on phones and a DialogBox for questions on desktop.
 * Question callbacks append a tagged entry to a shared list, so the tests can tell which callback
 * ran, how often and in what order. The manager is a singleton, so each test must first bind it to
 * its own stage.
 */
#include "larkmoss/tools/AlertManager.h"

#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/DialogBox.h"
#include "platform/native/ModalPanel.h"

using larkmoss::tools::AlertManager;
using platform::AlertDialog;
using platform::DialogBox;

namespace {

class AlertManagerTest : public MenuFixture {
 public:
  // The host is set up first because InitStage takes its stage pointer. Since the manager is one
  // shared instance, skipping this would leave it without the stage of the current test. The tweak
  // goes in with the profile, before the manager sees the stage.
  AlertManager& alerts(const std::string& profile,
                       const std::function<void(platform::DeviceProfile&)>& tweak = {}) {
    host(profile, tweak);
    AlertManager::instance().InitStage(host().stagePtr());
    return AlertManager::instance();
  }

  // The topmost native alert on the stage, if any.
  std::shared_ptr<AlertDialog> topAlert() {
    // Later children are drawn over earlier ones, so the search runs from the last index down and
    // stops at the first alert.
    for (int i = stage().numChildren() - 1; i >= 0; --i)
      if (auto a = std::dynamic_pointer_cast<AlertDialog>(stage().childAt(i))) return a;
    return nullptr;
  }
  std::shared_ptr<DialogBox> topBox() {
    for (int i = stage().numChildren() - 1; i >= 0; --i)
      if (auto b = std::dynamic_pointer_cast<DialogBox>(stage().childAt(i))) return b;
    return nullptr;
  }

  // Shows a question whose callbacks record "<tag> ok" or "<tag> cancel", then runs one frame so
  // that callers can look it up at once. The callbacks capture the fixture and write to its list,
  // so they may only run while the test is alive.
  void ask(AlertManager& manager, const std::string& tag) {
    manager.showQuestionDialog(
        "", "Do you want to delete this entry?", "YES", "NO",
        [this, tag] { calls.push_back(tag + " ok"); },
        [this, tag] { calls.push_back(tag + " cancel"); });
    host().advanceFrames(1);
  }

  // Entries stand in the order the callbacks ran; tests that loop over cases clear the list before
  // each one.
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(AlertManagerTest, AQuestionOnAPhoneRunsTheCallbackOfTheChoiceOnce) {
  struct Case {
    const char* name;
    std::function<void(AlertManagerTest&, AlertDialog&)> answer;
    const char* expected;
  } cases[] = {
      {"first option", [](AlertManagerTest& t, AlertDialog& a) { t.tapOn(*a.button(0)); }, "q ok"},
      {"second option", [](AlertManagerTest& t, AlertDialog& a) { t.tapOn(*a.button(1)); },
       "q cancel"},
      {"back key",
       [](AlertManagerTest& t, AlertDialog&) { t.host().keyDown(platform::KeyboardEvent::BACK); },
       "q cancel"},
      {"tap outside", [](AlertManagerTest& t, AlertDialog&) { t.host().tap(320, 10); }, "q cancel"},
  };
  // All four cases reuse this manager and stage, so an alert left behind by one case would show up
  // in the counts of the next.
  AlertManager& manager = alerts("android");
  for (const Case& c : cases) {
    calls.clear();
    ask(manager, "q");
    auto alert = topAlert();
    ASSERT_TRUE(alert) << c.name;
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "Do you want to delete this entry?");
    ASSERT_EQ(alert->options().size(), 2u);
    EXPECT_EQ(alert->options()[0].label, "YES");
    EXPECT_EQ(alert->options()[0].style, AlertDialog::STYLE_DEFAULT);
    EXPECT_EQ(alert->options()[1].label, "NO");
    EXPECT_EQ(alert->options()[1].style, AlertDialog::STYLE_CANCEL);
    EXPECT_EQ(manager.openAlerts(), 1);
    c.answer(*this, *alert);
    // Comparing the whole list, not just its last entry, also catches a callback that runs twice
    // or both callbacks running for one answer.
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.name;
    EXPECT_FALSE(alert->isOpen()) << c.name;
    EXPECT_EQ(manager.openAlerts(), 0) << c.name << ": the alert is released";
    // Matters most for the back key: the alert has to use it up, or the same press would ask the
    // application to exit.
    EXPECT_FALSE(host().exitRequested()) << c.name;
  }
}

TEST_F(AlertManagerTest, OnIOSTheTextStartsOneLineLower) {
  AlertManager& manager = alerts("ios");
  ask(manager, "q");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->message(), "\nDo you want to delete this entry?");
}

TEST_F(AlertManagerTest, AOneButtonMessageRunsNothingAndLeavesAPendingQuestionItsAnswer) {
  AlertManager& manager = alerts("android");
  ask(manager, "q");
  auto question = topAlert();
  manager.showSimpleModal("News", "A new deck is out.", "OK");
  host().advanceFrames(1);
  auto message = topAlert();
  // Proves that the lookup found the new message on top and not the question again, which the taps
  // below depend on.
  ASSERT_NE(message, question);
  EXPECT_EQ(message->title(), "News");
  ASSERT_EQ(message->options().size(), 1u);
  EXPECT_EQ(message->options()[0].label, "OK");
  EXPECT_EQ(message->options()[0].style, AlertDialog::STYLE_DEFAULT);
  tapOn(*message->button(0));
  EXPECT_TRUE(calls.empty());

  // The question shown before the message still answers for itself.
  tapOn(*question->button(0));
  EXPECT_EQ(calls, std::vector<std::string>{"q ok"});
}

TEST_F(AlertManagerTest, EachQuestionAnswersWithItsOwnCallbacks) {
  AlertManager& manager = alerts("android");
  ask(manager, "first");
  auto first = topAlert();
  ask(manager, "second");
  auto second = topAlert();
  ASSERT_NE(first, second);
  EXPECT_EQ(manager.openAlerts(), 2);
  // The second is on top; answering it, then the first, runs each one's own choice.
  tapOn(*second->button(1));
  tapOn(*first->button(0));
  EXPECT_EQ(calls, (std::vector<std::string>{"second cancel", "first ok"}));

  // A question given no callbacks closes quietly, and a callback may ask again.
  manager.showQuestionDialog("Q", "Text", "A", "B", nullptr, nullptr);
  host().advanceFrames(1);
  tapOn(*topAlert()->button(0));
  // The callback calls ask(), which shows another question and advances a frame while the tap on
  // this one is still being handled. The manager must therefore cope with a new alert opening in
  // the middle of an answer.
  manager.showQuestionDialog(
      "Q", "Again?", "YES", "NO", [&] { ask(manager, "nested"); }, nullptr);
  host().advanceFrames(1);
  tapOn(*topAlert()->button(0));
  ASSERT_TRUE(topAlert());
  tapOn(*topAlert()->button(0));
  // The list still starts with the two entries checked above, so only the last one is of interest
  // here.
  EXPECT_EQ(calls.back(), "nested ok");
  EXPECT_EQ(manager.openAlerts(), 0);
}

TEST_F(AlertManagerTest, WithoutNativeDialogsAPhoneShowsNothing) {
  AlertManager& manager =
      alerts("android", [](platform::DeviceProfile& p) { p.services.dialogs = false; });
  // The callbacks must stay silent too: a question that can't be shown counts neither as accepted
  // nor as cancelled.
  ask(manager, "q");
  manager.showSimpleModal("News", "Text", "OK");
  host().advanceFrames(1);
  EXPECT_EQ(platform::ModalPanel::openCount(), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AlertManagerTest, OnDesktopTheQuestionIsADialogBoxAndTheMessageANativeAlert) {
  AlertManager& manager = alerts("windows");
  // Closing the box or pressing escape runs no callback here, whereas on a phone the back key and
  // an outside tap both count as cancel.
  struct Case {
    const char* name;
    std::function<void(AlertManagerTest&, DialogBox&)> answer;
    std::vector<std::string> expected;
  } cases[] = {
      {"YES", [](AlertManagerTest& t, DialogBox& b) { t.tapOn(*b.button(0)); }, {"q ok"}},
      {"NO", [](AlertManagerTest& t, DialogBox& b) { t.tapOn(*b.button(1)); }, {"q cancel"}},
      {"close control", [](AlertManagerTest& t, DialogBox& b) { t.tapOn(*b.closeControl()); }, {}},
      {"escape",
       [](AlertManagerTest& t, DialogBox&) { t.host().keyDown(platform::KeyboardEvent::ESCAPE); },
       {}},
  };
  for (const Case& c : cases) {
    calls.clear();
    ask(manager, "q");
    auto box = topBox();
    ASSERT_TRUE(box) << c.name;
    EXPECT_EQ(box->style(), "ask");
    EXPECT_EQ(box->title(), "");
    // Both bounds are taken in the same coordinate space, so their x values can be compared
    // directly.
    auto yes = box->button(0)->getBounds(nullptr), no = box->button(1)->getBounds(nullptr);
    EXPECT_LT(yes.x, no.x) << "YES then NO";
    EXPECT_NEAR(box->box().x + box->box().width / 2, 320, 1) << "centred";
    c.answer(*this, *box);
    EXPECT_EQ(calls, c.expected) << c.name;
    EXPECT_EQ(DialogBox::openBoxes(), 0) << c.name;
  }

  // A button closes every open box.
  ask(manager, "a");
  ask(manager, "b");
  EXPECT_EQ(DialogBox::openBoxes(), 2);
  calls.clear();
  // Box "b" is on top. Its button also closes "a", but the callbacks of "a" don't run, so the list
  // holds "b ok" alone.
  tapOn(*topBox()->button(0));
  EXPECT_EQ(calls, std::vector<std::string>{"b ok"});
  EXPECT_EQ(DialogBox::openBoxes(), 0);

  // The one-button message is a native alert drawn in the window.
  manager.showSimpleModal("News", "A new deck is out.", "OK");
  host().advanceFrames(1);
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->options().size(), 1u);
  EXPECT_EQ(DialogBox::openBoxes(), 0);
}
