/*
 * Plays three-card readings through the simulated screen, sends and shares them, and checks what
 * the app asked of a local HTTP server, handed to the mail program or opened as a link. `SetUp`
 * starts that server, whose handler answers with whatever `answer` last stored and waits while
 * `gate` is closed. A test boots a device profile with `bootAgainstServer`, lays out cards with
 * `playThreeCards`, presses toolbar buttons and pumps until `EmailManager` is no longer pending or
 * something has been handed over. The reply and the gate flag are shared by test and handler under
 * one mutex.
 */
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SharingFixture.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Tools/WebAddressFailure.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/ui/Toast.h"
#include "net/TestHttpServer.h"
#include "platform/base/Base64.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/MailComposer.h"
#include "readings/ReadingsFixture.h"
#include "support/AppAssets.h"
#include "support/DeviceTweaks.h"

using app::Overlay;
using larkmoss::tools::EmailManager;

namespace {

// Readings played from the main menu, sent and shared from the reading screen, against the
// maker's script on 127.0.0.1.
class ReadingShareTest : public SharingFixture<ReadingsFixture> {
 protected:
  void SetUp() override {
    SharingFixture<ReadingsFixture>::SetUp();
    // The handler ignores how the wait ended, so a closed gate delays a reply by about 20 seconds
    // at most and then lets it go. `_reply` is read after the wait, so an answer set while the
    // request was held is the one sent.
    _server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request&) {
      std::unique_lock<std::mutex> lock(_replyMutex);
      _gateChanged.wait_for(lock, std::chrono::seconds(20), [this] { return _gateOpen; });
      return _reply;
    });
    answer(TestHttpServer::reply(200, "result=1"));
  }
  void TearDown() override {
    EmailManager::instance().hide();
    // The gate opens before the server goes, because a handler still waiting on it could hold up
    // the shutdown for the rest of its 20 seconds. The server is destroyed here by hand: it is
    // declared first among the private members, so the destructor alone would let it outlive the
    // mutex and condition its handler uses.
    gate(true);
    _server.reset();
    SharingFixture<ReadingsFixture>::TearDown();
  }
  bool bootAgainstServer(const std::string& pProfile) {
    if (!boot(pProfile)) return false;
    return app::Settings::setServerBasePath(_server->url("/"));
  }
  void answer(TestHttpServer::Reply pReply) {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply = std::move(pReply);
  }
  // While closed, the server holds every reply back.
  void gate(bool pOpen) {
    {
      std::lock_guard<std::mutex> lock(_replyMutex);
      _gateOpen = pOpen;
    }
    // Notified after the lock is released, so a woken handler can take the mutex at once.
    _gateChanged.notify_all();
  }
  TestHttpServer& server() { return *_server; }

  // A three-card reading, saved to the journal with `pTopic` (none: not saved).
  std::vector<int32_t> playThreeCards(const std::string& pTopic = "") {
    openFromMenu(2);
    host().tap(320, 300);
    host().step();
    // Kept in picking order, which the tests rely on when they match the numbers to `card1`,
    // `card2` and `card3`.
    std::vector<int32_t> cards;
    for (int i = 0; i < 3; ++i) cards.push_back(pick(pickableItem()));
    host().advance(2);
    if (pTopic.empty()) return cards;
    pressToolbarButton("btnJournal");
    host().advance(0.3);
    auto entry = app::ApplicationManager::instance().journal.editOverlay();
    EXPECT_TRUE(entry);
    if (!entry) return cards;
    tapCentre(*entry->input());
    host().advance(0.1);
    host().typeText(pTopic);
    tapCentre(*entry->validateButton());
    host().advance(0.3);
    return cards;
  }
  void press(const platform::SimpleButtonPtr& pButton) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on.
    ASSERT_TRUE(pButton && pButton->visible());
    tapCentre(*pButton);
  }
  std::string lastTarget() {
    auto all = server().requests();
    // `back()` on an empty list is undefined, so no request yet reads as an empty string.
    return all.empty() ? "" : all.back().target;
  }

 private:
  std::unique_ptr<TestHttpServer> _server;
  std::mutex _replyMutex;
  std::condition_variable _gateChanged;
  // Open from the start, so tests that never call `gate` get their replies without a wait.
  bool _gateOpen = true;
  TestHttpServer::Reply _reply;
};

TEST_F(ReadingShareTest, SendMailsTheWholeReadingWithItsTopicAndACardGoesAlone) {
  ASSERT_TRUE(bootAgainstServer("windows"));
  // The `&`, `=` and `?` would be ambiguous if put raw into a query. The topic is expected
  // unchanged as the request body instead.
  const std::string topic = "New job & move = yes?";
  const std::vector<int32_t> cards = playThreeCards(topic);
  ASSERT_EQ(reading().relatedQuestion, topic);

  pressToolbarButton("btnSend");
  host().advance(0.3);
  EXPECT_FALSE(Overlay::instance().isEnabled);
  auto dialog = EmailManager::instance().overlay();
  ASSERT_TRUE(dialog);
  tapCentre(*dialog->input());
  host().typeText("reader@example.com");
  press(dialog->validateButton());
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  host().step();
  const auto request = server().requests().back();
  // For cards 4, 17 and 30 this gives `card1=4&card2=17&card3=30&type=2`, with the `@` of the
  // address escaped as `%40`.
  const std::string expected = "/apps/soltarin/sendreading.php?card1=" + std::to_string(cards[0]) +
                               "&card2=" + std::to_string(cards[1]) +
                               "&card3=" + std::to_string(cards[2]) +
                               "&type=2&lang=en&email=reader%40example.com";
  EXPECT_EQ(request.target, expected);
  EXPECT_EQ(request.body, topic);
  EXPECT_EQ(dialog->message()->text(), "Your email was sent to reader@example.com");
  // The button that sent the mail now dismisses the result message, and the overlay goes with it.
  press(dialog->validateButton());
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_TRUE(Overlay::instance().isEnabled) << "back on the laid-out reading";

  // The first card opened alone: type 1, its number, no topic; and its reading link.
  tapCentre(*reading().slots()[0]);
  host().advance(1.5);
  ASSERT_TRUE(screen().card());
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnEmail");
  host().advance(0.3);
  dialog = EmailManager::instance().overlay();
  ASSERT_TRUE(dialog);
  // The dialog comes up with the address of the previous send already in it, so this mail goes out
  // without typing.
  EXPECT_EQ(dialog->getLastInputText(), "reader@example.com");
  press(dialog->validateButton());
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  EXPECT_EQ(lastTarget(), "/apps/soltarin/sendreading.php?card1=" + std::to_string(cards[0]) +
                              "&type=1&lang=en&email=reader%40example.com");
  EXPECT_EQ(server().requests().back().body, "");
  host().step();
  press(EmailManager::instance().overlay()->validateButton());

  host().advance(0.3);
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnFacebook");
  ASSERT_EQ(opened.size(), 1u);
  // For card 12 the encoded text is `12,/soltarin,true,en`.
  EXPECT_EQ(queryValue(opened[0], "u"),
            app::Settings::SECURE_SERVER_BASE_PATH() + "apps/readingsurl/readingdata" +
                platform::Base64::encode(std::to_string(cards[0]) + ",/soltarin,true,en"));
}

TEST_F(ReadingShareTest, AnUnsavedReadingSendsNoTopicAndAnErrorReturnsToTheReading) {
  ASSERT_TRUE(bootAgainstServer("android"));
  playThreeCards();
  // The status is still 200; the failure is told by the body alone, so the app has to read
  // `result=0` to tell it from a sent mail.
  answer(TestHttpServer::reply(200, "result=0"));
  pressToolbarButton("btnSend");
  host().advance(0.3);
  auto dialog = EmailManager::instance().overlay();
  ASSERT_TRUE(dialog);
  tapCentre(*dialog->input());
  host().typeText("reader@example.com");
  press(dialog->validateButton());
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  host().step();
  EXPECT_EQ(server().requests().back().body, "") << "no topic yet";
  EXPECT_EQ(dialog->message()->text(), "An error occured. Check the email address and connection.");
  press(dialog->validateButton());
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_TRUE(Overlay::instance().isEnabled);
  EXPECT_TRUE(screen().journalOffered()) << "still the laid-out live reading";
}

TEST_F(ReadingShareTest, OnIosTheReadingGoesIntoTheDevicesComposerWithTheServersContent) {
  ASSERT_TRUE(bootAgainstServer("ios"));
  const std::string html = "<html><body><h1>My reading</h1></body></html>";
  answer(TestHttpServer::reply(200, html, "Content-Type: text/html\r\n"));
  const std::vector<int32_t> cards = playThreeCards("Family");
  // Closed before the press: with an immediate reply the wait message could be gone before the
  // checks below see it.
  gate(false);
  pressToolbarButton("btnSend");
  host().step();
  // The wait message, upper-cased and centred, with nothing to press.
  auto wait = EmailManager::instance().overlay();
  ASSERT_TRUE(wait);
  EXPECT_EQ(wait->message()->text(), "\n\nPLEASE WAIT...");
  EXPECT_FALSE(wait->validateButton()->visible());
  gate(true);
  ASSERT_TRUE(pumpUntil([this] { return !handedToDesktop.empty(); }));
  host().step();
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_EQ(lastTarget(), "/apps/soltarin/sendreading.php?card1=" + std::to_string(cards[0]) +
                              "&card2=" + std::to_string(cards[1]) +
                              "&card3=" + std::to_string(cards[2]) + "&type=2&lang=en");
  const std::string eml = testsupport::readFile(handedToDesktop[0]);
  EXPECT_NE(eml.find("Subject: My oracle cards reading\r\n"), std::string::npos);
  EXPECT_NE(eml.find("text/html"), std::string::npos);
  // The 45 bytes of this page encode to 60 characters, under the 76 of a MIME line, so the search
  // finds them in one piece. A longer page could be wrapped and no longer match.
  EXPECT_NE(eml.find(platform::Base64::encode(html)), std::string::npos);
  // The line break in front ties the search to the start of a header line, so a header such as
  // `Reply-To:` would not match.
  EXPECT_EQ(eml.find("\r\nTo:"), std::string::npos) << "no recipient";
  EXPECT_TRUE(Overlay::instance().isEnabled);

  // Without the share service the toolbar comes back and nothing else happens.
  testsupport::withoutShareService();
  // The list grows with each hand-over, so it is emptied for the last check to mean that this
  // press added nothing.
  handedToDesktop.clear();
  pressToolbarButton("btnSend");
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  host().step();
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_TRUE(Overlay::instance().isEnabled);
  host().advanceFrames(3);
  EXPECT_TRUE(handedToDesktop.empty());
}

TEST_F(ReadingShareTest, OnATabletAMailProgramThatCannotOpenIsToldAndLeavesNoFile) {
  ASSERT_TRUE(bootAgainstServer("tablet"));
  app::WebAddressFailure::install();
  larkmoss::tools::AlertManager::instance().InitStage(host().stagePtr());
  platform::AlertDialog::setSurface(&host().stage());
  answer(TestHttpServer::reply(200, "<html><body>My reading</body></html>",
                               "Content-Type: text/html\r\n"));
  playThreeCards();
  // No mail program answers.
  platform::DesktopOpener::setHandler([this](const std::string& pTarget) {
    // The path is recorded before the refusal, so the test can look for that file afterwards.
    handedToDesktop.push_back(pTarget);
    return false;
  });
  pressToolbarButton("btnSend");
  ASSERT_TRUE(pumpUntil([this] { return !handedToDesktop.empty(); }));
  host().advance(0.3);
  EXPECT_FALSE(std::filesystem::exists(handedToDesktop[0])) << "the message is not left behind";
  EXPECT_TRUE(std::filesystem::is_empty(platform::MailComposer::outboxFolder()));
  std::string told;
  // `told` stays empty when no alert is on the stage, and the comparison below then fails. With
  // several alerts the last child wins.
  for (int i = 0; i < host().stage().numChildren(); ++i)
    if (auto* alert = dynamic_cast<platform::AlertDialog*>(host().stage().getChildAt(i)))
      told = alert->message();
  EXPECT_EQ(told, app::WebAddressFailure::MAIL_MESSAGE);
  shot("tablet-mail-failure");
  platform::ModalPanel::closeAllPanels();
  EXPECT_TRUE(Overlay::instance().isEnabled) << "back on the reading";
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);

  // A mail program that takes it keeps the message, and the user hears where it went.
  handedToDesktop.clear();
  platform::DesktopOpener::setHandler([this](const std::string& pTarget) {
    handedToDesktop.push_back(pTarget);
    return true;
  });
  pressToolbarButton("btnSend");
  ASSERT_TRUE(pumpUntil([this] { return !handedToDesktop.empty(); }));
  host().advance(0.3);
  // The file has to outlive the hand-over, as a mail program may read it later.
  EXPECT_TRUE(std::filesystem::exists(handedToDesktop[0]));
  ASSERT_TRUE(larkmoss::ui::Toast::current());
  EXPECT_EQ(larkmoss::ui::Toast::current()->text(), "Your email is in your mail program");
}

}  // namespace
