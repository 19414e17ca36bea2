/*
 * Boots the application once for every device profile and raises its dialogs one after another,
 * checking each with the same helper. A three-card reading is played first, because Escape on a
 * laid-out reading is what brings up the save question, and that question's button in turn brings
 * up the journal entry. The email form, the delete question, the address failure and the share
 * sheet are then raised by direct calls. Each dialog is closed before the next, since the helper
 * gathers whatever buttons show on the stage at that moment.
 */
#include <functional>
#include <string>
#include <vector>

#include "ReadingsFixture.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Tools/WebAddressFailure.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ShareManager.h"
#include "platform/display/SimpleButton.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/ModalPanel.h"

namespace {

// Every dialog and question the application shows, on the screen of every profile: each of its
// buttons lies whole inside the screen.
class DialogGeometryTest : public ReadingsFixture {
 protected:
  void SetUp() override {
    ReadingsFixture::SetUp();
    // The test calls SetUp itself for each profile, so the flag is set again after every fresh
    // start of the base fixture.
    fitScreen = true;
  }
  void TearDown() override {
    // Panels and the email form are reached through static calls, not through the fixture, so they
    // are closed while the base fixture still stands.
    platform::ModalPanel::closeAllPanels();
    larkmoss::tools::EmailManager::instance().hide();
    ReadingsFixture::TearDown();
  }

  // The visible buttons of what the stage holds above the screens and the toolbar.
  std::vector<platform::SimpleButton*> dialogButtons() {
    std::vector<platform::SimpleButton*> found;
    // A hidden object ends the walk for its whole subtree, so a visible button inside a hidden
    // panel is not counted. The lambda is held in a std::function because it has to call itself.
    std::function<void(platform::DisplayObject&)> walk = [&](platform::DisplayObject& o) {
      if (!o.visible()) return;
      if (auto* b = dynamic_cast<platform::SimpleButton*>(&o)) found.push_back(b);
      if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) walk(*c->getChildAt(i));
    };
    auto& stage = host().stage();
    for (int i = 0; i < stage.numChildren(); ++i) {
      platform::DisplayObject* child = stage.getChildAt(i);
      if (child == root().get() || child == &app::Overlay::instance()) continue;
      walk(*child);
    }
    return found;
  }

  void expectButtonsOnScreen(const std::string& pDialog) {
    SCOPED_TRACE(pDialog);
    host().advance(0.5);
    const auto buttons = dialogButtons();
    // With an empty list the loop below would check nothing and the dialog would pass unseen.
    EXPECT_FALSE(buttons.empty()) << "no button shows";
    for (platform::SimpleButton* b : buttons) {
      const platform::Rectangle r = b->getBounds(nullptr);
      // The edges themselves are allowed: a button 100 wide at x = 540 ends at 640 and passes, at
      // 541 it fails.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 640 && r.y + r.height <= 960)
          << "a button of " << r.width << " x " << r.height << " at " << r.x << ", " << r.y
          << " leaves the screen";
    }
    shot("dialog-" + platform::DeviceProfile::current().name + "-" + pDialog);
  }
};

TEST_F(DialogGeometryTest, EveryDialogsButtonsLieInsideTheScreenOnEveryProfile) {
  const std::string longAddress = "http://127.0.0.1:37101/apps/readingsurl/readingdata" +
                                  std::string(120, 'A') + "%3D";
  for (const std::string& profile : platform::DeviceProfile::names()) {
    SCOPED_TRACE(profile);
    // The framework has already run SetUp once, so each round first takes the standing fixture
    // down; the last round's SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    ASSERT_TRUE(boot(profile));
    // As start-up gives them their stage.
    platform::AlertDialog::setSurface(&host().stage());
    larkmoss::tools::AlertManager::instance().InitStage(host().stagePtr());
    larkmoss::tools::ShareManager::instance().InitStage(host().stagePtr());
    auto& screen = this->screen();
    openFromMenu(2);
    host().tap(320, 300);
    host().step();
    for (int i = 0; i < 3; ++i) pick(pickableItem());
    host().advance(2);
    ASSERT_TRUE(screen.journalOffered());

    key(platform::KeyboardEvent::ESCAPE);
    host().step();
    ASSERT_TRUE(screen.confirmOverlay());
    expectButtonsOnScreen("save-question");
    tapCentre(*screen.confirmOverlay()->validateButton());
    host().step();
    auto entry = app::ApplicationManager::instance().journal.editOverlay();
    ASSERT_TRUE(entry && entry->stage());
    expectButtonsOnScreen("journal-entry");
    tapCentre(*entry->deleteButton());
    host().step();

    auto& mail = larkmoss::tools::EmailManager::instance();
    mail.showSendEmail(&host().stage(), app::_("PLEASE_ENTER_EMAIL").value_or(""), 1, "card1=5",
                       "", nullptr);
    expectButtonsOnScreen("email");
    mail.hide();

    auto& alerts = larkmoss::tools::AlertManager::instance();
    alerts.showQuestionDialog("", app::_("DO_YOU_WANT_TO_DELETE_ENTRY").value_or(""),
                              app::_("YES").value_or(""), app::_("NO").value_or(""), nullptr,
                              nullptr);
    expectButtonsOnScreen("delete-question");
    platform::ModalPanel::closeAllPanels();

    app::WebAddressFailure::report(longAddress);
    expectButtonsOnScreen("address-failure");
    platform::ModalPanel::closeAllPanels();

    // Profiles without native sharing, and desktop ones, end their round with the address failure.
    if (larkmoss::tools::NativeServicesManager::instance().shareServiceSupported() &&
        !larkmoss::tools::PlatformManager::instance().isDesktopOS()) {
      larkmoss::tools::ShareManager::instance().share("[The Moon] From  and @Larkmoss. Full reading:" +
                                                          longAddress,
                                                      nullptr, "");
      expectButtonsOnScreen("share-sheet");
      platform::ModalPanel::closeAllPanels();
    }
  }
}

}  // namespace
