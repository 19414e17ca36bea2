/*
 * Drives the e-mail dialog with taps and typing against a local HTTP server and checks both ends:
 * what the user is told and what request arrived. A test boots the application, which also points
 * it at the fixture's server, and chooses the reply with answer(). Some tests open the dialog
 * themselves and read the result from `outcome`; others reach it through the browse screen, where
 * `outcome` is not set, and wait for pending() to turn false. EmailManager is a single instance
 * that outlives a test, so its dialog is hidden after each one.
 */
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "SharingFixture.h"
#include "app/Tools/CardSharing.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/EmailAddress.h"
#include "larkmoss/tools/EmailManager.h"
#include "net/TestHttpServer.h"
#include "platform/base/Base64.h"
#include "support/AppAssets.h"
#include "support/DeviceTweaks.h"

using app::Overlay;
using larkmoss::tools::EmailManager;

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// The query of a request target, item by item in order, each name and value decoded.
Items queryItems(const std::string& pTarget) {
  Items items;
  size_t q = pTarget.find('?');
  if (q == std::string::npos) return items;
  std::string query = pTarget.substr(q + 1);
  size_t start = 0;
  // The "<=" gives a trailing "&" its own item. For "a=1&" the second round starts at 4, which
  // equals the size, and adds an empty name with "<no value>"; then start is 5 and the loop ends.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string item = query.substr(start, end - start);
    size_t eq = item.find('=');
    // A broken escape or a missing "=" becomes a marker text, so a comparison fails and shows it,
    // where an empty string could pass for an empty value.
    auto decode = [](const std::string& s) {
      return platform::PercentEncoding::decodeQueryValue(s).value_or("<undecodable>");
    };
    items.emplace_back(decode(item.substr(0, eq)),
                       eq == std::string::npos ? "<no value>" : decode(item.substr(eq + 1)));
    start = end + 1;
  }
  return items;
}

// The base fixture is set up first and torn down last, so the server lives entirely within it.
class EmailTest : public SharingFixture<> {
 protected:
  void SetUp() override {
    SharingFixture<>::SetUp();
    // The reply is looked up anew for each request, so answer() can change it while the server
    // runs. The mutex lets this handler run on a thread other than the test's.
    _server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request&) {
      std::lock_guard<std::mutex> lock(_replyMutex);
      return _reply;
    });
  }
  void TearDown() override {
    // The callback given by openDialog() points to this fixture, so the dialog must be gone before
    // the fixture is.
    EmailManager::instance().hide();
    _server.reset();
    SharingFixture<>::TearDown();
  }

  // Boots with the maker's server on 127.0.0.1 answering `pReply` to every request.
  void bootAgainstServer(const std::string& pProfile = "windows") {
    ASSERT_TRUE(boot(pProfile));
    ASSERT_TRUE(app::Settings::setServerBasePath(_server->url("/")));
    // Replaces whatever reply was set before, so a test that wants another one calls answer()
    // after this method.
    answer(TestHttpServer::reply(200, "result=1"));
  }
  void answer(TestHttpServer::Reply pReply) {
    std::lock_guard<std::mutex> lock(_replyMutex);
    _reply = std::move(pReply);
  }
  TestHttpServer& server() { return *_server; }

  // Call it only while a dialog is open: overlay() is null once the dialog has closed, and the
  // reference returned is made from it.
  larkmoss::ui::OverlayTextInput& dialog() {
    auto& overlay = EmailManager::instance().overlay();
    EXPECT_TRUE(overlay);
    return *overlay;
  }
  // Replaces the text of an input of the dialog as a user would: a tap, then typing.
  void typeInto(larkmoss::ui::NativeText& pInput, const std::string& pText) {
    // The field may already hold the entry offered from last time, which must not mix with the
    // typed text.
    pInput.setText("");
    host().tap(centreOf(pInput).x, centreOf(pInput).y);
    host().typeText(pText);
  }
  void press(const platform::SimpleButtonPtr& pButton) {
    // A hidden button fails the test here; a tap at its place would otherwise go to whatever lies
    // there.
    ASSERT_TRUE(pButton && pButton->visible());
    host().tap(centreOf(*pButton).x, centreOf(*pButton).y);
  }
  // Opens the dialog for a reading, as the reading screen does, recording the outcome.
  void openDialog(int32_t pType, const std::string& pCards, const std::string& pTopic) {
    // Cleared first, so that a wait for the outcome cannot end on the result of the previous
    // dialog.
    outcome.reset();
    EmailManager::instance().showSendEmail(
        &host().stage(), app::_("PLEASE_ENTER_EMAIL").value_or(""), pType, pCards, pTopic,
        [this](const std::optional<std::string>& pResult) { outcome = pResult; });
    host().advance(0.3);
  }
  // Sends what the dialog holds and waits for the outcome.
  void sendAndWait() {
    press(dialog().validateButton());
    ASSERT_TRUE(pumpUntil([this] { return outcome.has_value(); }));
  }
  TestHttpServer::Request lastRequest() {
    auto all = server().requests();
    EXPECT_FALSE(all.empty());
    // With no request recorded, an empty one is returned, so the caller's comparisons fail in the
    // ordinary way.
    return all.empty() ? TestHttpServer::Request() : all.back();
  }
  std::string message() { return dialog().message() ? dialog().message()->text() : ""; }

  // The outer level tells whether the callback has run, the inner one is what it was given. A
  // reply without a result therefore sets the outer level and leaves the inner one empty.
  std::optional<std::optional<std::string>> outcome;

 private:
  std::unique_ptr<TestHttpServer> _server;
  std::mutex _replyMutex;
  TestHttpServer::Reply _reply;
};

TEST_F(EmailTest, AReadingIsSentAsTheQueryItemsInOrderWithItsTopicAsTheBody) {
  bootAgainstServer();
  auto& application = app::ApplicationManager::instance();
  const std::string cards = "card1=12&card2=-3&card3=40";
  // The items that begin the query in each case; `tail` holds those that depend on what was typed.
  const Items threeCards = {
      {"card1", "12"}, {"card2", "-3"}, {"card3", "40"}, {"type", "2"}, {"lang", "en"}};
  // Without a sender the "from" item is left out, not sent empty. A topic that is still the prompt
  // text counts as no topic and gives an empty body. The reserved characters must come through the
  // query escaping and back unchanged.
  struct Case {
    const char* name;
    std::string email, from, topic;
    Items tail;
    std::string body;
  } cases[] = {
      {"topic and sender",
       "reader@example.com",
       "Ann",
       "Will the move go well?",
       {{"email", "reader@example.com"}, {"from", "Ann"}},
       "Will the move go well?"},
      {"no sender", "reader@example.com", "", "Love", {{"email", "reader@example.com"}}, "Love"},
      {"untouched topic prompt",
       "reader@example.com",
       "Ann",
       "Enter a topic here...",
       {{"email", "reader@example.com"}, {"from", "Ann"}},
       ""},
      {"reserved characters",
       "a&c=d+e@example.com",
       "Ann & Bo = us",
       "Caf\xC3\xA9 & co = ?",
       {{"email", "a&c=d+e@example.com"}, {"from", "Ann & Bo = us"}},
       "Caf\xC3\xA9 & co = ?"},
  };
  application.lastUsedEmail = "before@example.com";
  application.lastUsedFrom = "Before";
  // What the next dialog should offer. The first round expects "Before", the second "Ann", and the
  // third an empty sender, because the second was sent without one.
  std::string offeredEmail = application.lastUsedEmail, offeredFrom = application.lastUsedFrom;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openDialog(2, cards, c.topic);
    // The last entries are offered, the keyboard goes to the second field.
    EXPECT_EQ(dialog().getLastInputText(), offeredEmail);
    EXPECT_EQ(dialog().getLastSecondInputText(), offeredFrom);
    EXPECT_EQ(message(), "Please enter an email address to send this reading to:");
    EXPECT_TRUE(dialog().secondInput()->hasFocus());
    typeInto(*dialog().input(), c.email);
    typeInto(*dialog().secondInput(), c.from);
    if (std::string(c.name) == "topic and sender") shot("email-dialog");
    // Pressed directly and not through sendAndWait(), because the look of the dialog while sending
    // must be checked before the reply is let in.
    press(dialog().validateButton());
    EXPECT_EQ(message(), "Sending email...");
    EXPECT_FALSE(dialog().validateButton()->visible());
    EXPECT_TRUE(dialog().cancelButton()->visible()) << "sending can be given up";
    EXPECT_FALSE(dialog().input()->visible()) << "no input while sending";
    EXPECT_FALSE(dialog().secondInput()->visible());
    ASSERT_TRUE(pumpUntil([this] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, "1");

    const TestHttpServer::Request request = lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target.substr(0, request.target.find('?')), "/apps/soltarin/sendreading.php");
    Items expected = threeCards;
    // Items is a vector, so the comparison below also checks the order of the query.
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(queryItems(request.target), expected);
    EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
    // The topic travels in the body as plain bytes, without the escaping used in the query.
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(application.lastUsedEmail, c.email);
    EXPECT_EQ(application.lastUsedFrom, c.from);
    offeredEmail = c.email;
    offeredFrom = c.from;
    // Closes the finished dialog, so the next round starts with a fresh one.
    EmailManager::instance().hide();
  }
}

TEST_F(EmailTest, TheReplysResultIsTheOutcomeAndAnUnreadableOrFailedReplyIsZero) {
  bootAgainstServer();
  // The reply is read as name and value pairs, and one bad pair spoils all of it: "result=1&oops"
  // gives "0". A readable reply without a result gives no value at all, which differs from "0".
  // With status 500 the body does not count, even when it says "result=1".
  struct Case {
    const char* name;
    TestHttpServer::Reply reply;
    std::optional<std::string> expected;
  } cases[] = {
      {"sent", TestHttpServer::reply(200, "result=1"), "1"},
      {"sent, line break", TestHttpServer::reply(200, "result=1\r\n"), "1"},
      {"among other pairs", TestHttpServer::reply(200, "id=7&result=1&note=a+b"), "1"},
      {"not sent", TestHttpServer::reply(200, "result=0"), "0"},
      {"another result", TestHttpServer::reply(200, "result=limit%20reached"), "limit reached"},
      {"no result", TestHttpServer::reply(200, "status=ok&id=7"), std::nullopt},
      {"garbage", TestHttpServer::reply(200, "<html>Internal error</html>"), "0"},
      {"half pairs", TestHttpServer::reply(200, "result=1&oops"), "0"},
      {"broken escape", TestHttpServer::reply(200, "result=%G1"), "0"},
      {"empty", TestHttpServer::reply(200, ""), "0"},
      {"server error", TestHttpServer::reply(500, "result=1"), "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the dialog sends, since the server picks up the reply when the request comes in.
    answer(c.reply);
    openDialog(1, "card1=5", "");
    typeInto(*dialog().input(), "reader@example.com");
    sendAndWait();
    // This compares the inner optional, so an expected nullopt matches only a callback that was
    // given no value.
    EXPECT_EQ(*outcome, c.expected);
    EmailManager::instance().hide();
  }
}

TEST_F(EmailTest, ACardSentFromTheBrowseScreenShowsItsAddressAndSavesIt) {
  bootAgainstServer();
  openFirstBrowsedCard();
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnEmail");
  host().advance(0.3);
  EXPECT_FALSE(Overlay::instance().isEnabled) << "the toolbar waits for the dialog";
  // An address with a character HTML reserves is shown as it was typed.
  typeInto(*dialog().input(), "tom&jerry@example.com");
  typeInto(*dialog().secondInput(), "Bea");
  press(dialog().validateButton());
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  // The request has ended here; one more frame lets the dialog show its result before the text is
  // read.
  host().step();
  const TestHttpServer::Request request = lastRequest();
  // A single card from the browse screen goes out as type 1 with no other card, and with no topic
  // the body is empty.
  EXPECT_EQ(queryItems(request.target), (Items{{"card1", "1"},
                                               {"type", "1"},
                                               {"lang", "en"},
                                               {"email", "tom&jerry@example.com"},
                                               {"from", "Bea"}}));
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(message(), "Your email was sent to tom&jerry@example.com");
  EXPECT_EQ(dialog().validateButton()->visible(), true);
  // With nothing left to cancel, only the validate button remains.
  EXPECT_FALSE(dialog().cancelButton()->visible());
  shot("email-sent");
  // Saving may still be under way, so it is completed before the stored file is read.
  app::ApplicationManager::instance().finishSaves();
  auto stored = nlohmann::json::parse(storage.read("AppStatus.json"));
  EXPECT_EQ(stored["lastUsedEmail"], "tom&jerry@example.com");
  EXPECT_EQ(stored["lastUsedFrom"], "Bea");

  // The button that sent the e-mail now closes the dialog, which leaves the overlay pointer null
  // and the toolbar enabled again.
  press(dialog().validateButton());
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_TRUE(Overlay::instance().isEnabled);
  EXPECT_TRUE(app::ScreenBrowseCards::instance().card()) << "back on the open card";

  // The next dialog offers what was just used.
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnEmail");
  host().advance(0.3);
  EXPECT_EQ(dialog().getLastInputText(), "tom&jerry@example.com");
  EXPECT_EQ(dialog().getLastSecondInputText(), "Bea");

  // Cancel closes it silently and keeps the last entries.
  typeInto(*dialog().input(), "other@example.com");
  // Counted before the cancel and compared three frames later, so that a request sent by mistake
  // has time to arrive.
  const size_t requests = server().requests().size();
  press(dialog().cancelButton());
  EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  EXPECT_TRUE(Overlay::instance().isEnabled);
  // The address typed before the cancel is dropped; the one last sent to is still remembered.
  EXPECT_EQ(app::ApplicationManager::instance().lastUsedEmail, "tom&jerry@example.com");
  host().advanceFrames(3);
  EXPECT_EQ(server().requests().size(), requests);
}

TEST_F(EmailTest, AServerThatIsDownOrNeverAnswersEndsOnTheErrorMessage) {
  bootAgainstServer();
  // A short limit lets the case without an answer end quickly, through the application's own
  // timeout.
  ASSERT_TRUE(app::Settings::loadFromText(R"({"httpTimeoutSeconds": 0.5})"));
  openFirstBrowsedCard();
  // `arrange` runs inside the loop because the cases need different servers. The first leaves the
  // base path at a port where no server is expected, so the second must set it back to the
  // fixture's server. They have separate messages: one connection cannot be made, the other is
  // made and gets no answer.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* said;
  } cases[] = {
      {"down", [] { ASSERT_TRUE(app::Settings::setServerBasePath("http://127.0.0.1:9/")); },
       "The server could not be reached. Check your connection and try again."},
      {"never answers",
       [this] {
         ASSERT_TRUE(app::Settings::setServerBasePath(server().url("/")));
         TestHttpServer::Reply stall;
         stall.stall = true;
         answer(stall);
       },
       "The server did not answer in time. Please try again later."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    pressToolbarButton("btnShare");
    host().advance(0.3);
    pressToolbarButton("btnEmail");
    host().advance(0.3);
    typeInto(*dialog().input(), "reader@example.com");
    press(dialog().validateButton());
    // Seen in both cases, even with the server down, because the failure is only taken in by the
    // pumping below.
    EXPECT_EQ(message(), "Sending email...");
    if (std::string(c.name) == "never answers") shot("email-sending");
    ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
    host().step();
    EXPECT_EQ(message(), c.said);
    if (std::string(c.name) == "never answers") shot("email-error");
    // Closing the message returns to the open card, from which the next round shares again.
    press(dialog().validateButton());
    EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
    EXPECT_TRUE(Overlay::instance().isEnabled);
  }
}

TEST_F(EmailTest, ASendingThatNeverGetsAnAnswerTurnsItsIndicatorAndCancelEndsItAtOnce) {
  // A server that accepts and never answers; the limits stay as shipped.
  bootAgainstServer();
  TestHttpServer::Reply stall;
  stall.stall = true;
  answer(stall);
  auto& application = app::ApplicationManager::instance();
  application.lastUsedEmail = "before@example.com";
  application.lastUsedFrom = "Before";
  openFirstBrowsedCard();
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnEmail");
  host().advance(0.3);
  // The spaces are typed on purpose: cancelling must give the text back exactly as typed, while
  // the later sending must use the trimmed address.
  typeInto(*dialog().input(), "  reader@example.com ");
  typeInto(*dialog().secondInput(), "Bea");
  press(dialog().validateButton());
  // Waits until the server holds the request, so that the cancel below has a real connection to
  // drop.
  ASSERT_TRUE(pumpUntil([this] { return !server().requests().empty(); }));
  EXPECT_EQ(message(), "Sending email...");
  EXPECT_TRUE(EmailManager::instance().pending());

  // Work shows going on: the indicator turns from frame to frame.
  auto indicator = dialog().busyIndicator();
  ASSERT_TRUE(indicator && indicator->visible() && indicator->stage());
  // Only a change of angle is checked after a quarter of a second, so the test does not depend on
  // the speed or direction of the turning.
  const double before = indicator->rotation();
  host().advance(0.25);
  EXPECT_NE(indicator->rotation(), before);
  ASSERT_TRUE(dialog().cancelButton()->visible());
  shot("email-sending-cancel");

  // Cancel ends the request at once and gives the dialog back as it was.
  press(dialog().cancelButton());
  // Checked straight after the tap, with no pumping in between, because cancelling must not wait
  // for the server or a timeout.
  EXPECT_FALSE(EmailManager::instance().pending());
  EXPECT_TRUE(server().waitForClosed(1, 5)) << "the connection is dropped";
  EXPECT_FALSE(outcome.has_value());
  // During a sending, cancel goes back to the entry fields; pressed in the entry fields
  // themselves, it closes the dialog.
  EXPECT_EQ(message(), "Please enter an email address to send this reading to:");
  EXPECT_EQ(dialog().getLastInputText(), "  reader@example.com ");
  EXPECT_EQ(dialog().getLastSecondInputText(), "Bea");
  EXPECT_TRUE(dialog().input()->visible() && dialog().secondInput()->visible());
  EXPECT_FALSE(indicator->visible());
  EXPECT_EQ(application.lastUsedEmail, "before@example.com") << "nothing was sent";
  EXPECT_FALSE(Overlay::instance().isEnabled) << "still in the dialog";

  // The same dialog sends once the server answers, to the trimmed address.
  answer(TestHttpServer::reply(200, "result=1"));
  press(dialog().validateButton());
  ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
  host().step();
  // The request carries the address without the spaces that the field still showed.
  EXPECT_EQ(queryValue(lastRequest().target, "email"), "reader@example.com");
  EXPECT_EQ(message(), "Your email was sent to reader@example.com");
  press(dialog().validateButton());
  EXPECT_TRUE(Overlay::instance().isEnabled);
}

TEST_F(EmailTest, AMalformedAddressIsToldInTheDialogAndNoRequestIsSent) {
  bootAgainstServer();
  // `told` is searched for within the message, so it may be just a part of the sentence. A space
  // between two addresses is told as more than one address, while a space inside a single one is
  // told as a space. The last entry has 65 characters before the @, one more than the 64 allowed.
  struct Case {
    std::string typed;
    const char* told;  // "" when it is sent
    const char* sent;
  } cases[] = {
      {"reader@example.com", "", "reader@example.com"},
      {" \treader@example.com  ", "", "reader@example.com"},
      {"first.last+tag@mail.example.co.uk", "", "first.last+tag@mail.example.co.uk"},
      {"", "Please type the email address to send to.", ""},
      {"   ", "Please type the email address to send to.", ""},
      {"a@example.com, b@example.com", "Please type one email address only.", ""},
      {"a@example.com b@example.com", "Please type one email address only.", ""},
      {"a@example.com;b@example.com", "Please type one email address only.", ""},
      {"ann smith@example.com", "An email address cannot hold spaces.", ""},
      {"reader.example.com", "An email address needs a name, then @, then a domain", ""},
      {"@example.com", "An email address needs a name, then @, then a domain", ""},
      {"rea(der)@example.com", "The part before @ holds a character", ""},
      {"reader.@example.com", "The part before @ holds a character", ""},
      {"reader@example", "The part after @ must be a domain such as example.com.", ""},
      {"reader@exa_mple.com", "The part after @ must be a domain such as example.com.", ""},
      {"reader@", "The part after @ must be a domain such as example.com.", ""},
      {std::string(65, 'a') + "@example.com", "This email address is too long.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.typed + "]");
    // The server keeps the requests of earlier rounds, so a refused address is checked by the
    // count staying the same.
    const size_t requests = server().requests().size();
    openDialog(1, "card1=5", "");
    typeInto(*dialog().input(), c.typed);
    typeInto(*dialog().secondInput(), "Bea");
    press(dialog().validateButton());
    if (*c.told) {
      host().step();
      EXPECT_NE(message().find(c.told), std::string::npos) << message();
      // The explanation does not replace the prompt: both must be found in the message.
      EXPECT_NE(message().find("Please enter an email address"), std::string::npos);
      // After a refusal the field holds the trimmed text, unlike after a cancelled sending, where
      // it comes back as typed.
      EXPECT_EQ(dialog().getLastInputText(), larkmoss::tools::EmailAddress::trimmed(c.typed));
      EXPECT_EQ(dialog().getLastSecondInputText(), "Bea");
      EXPECT_TRUE(dialog().validateButton()->visible());
      EXPECT_FALSE(outcome.has_value());
      // A few frames pass before counting, so that a request started by mistake would be seen.
      host().advanceFrames(3);
      EXPECT_EQ(server().requests().size(), requests) << "nothing goes to the server";
    } else {
      ASSERT_TRUE(pumpUntil([this] { return outcome.has_value(); }));
      EXPECT_EQ(queryValue(lastRequest().target, "email"), c.sent);
    }
    EmailManager::instance().hide();
  }
  // A sender name longer than the server takes is told too.
  openDialog(1, "card1=5", "");
  typeInto(*dialog().input(), "reader@example.com");
  // One character more than the 64 that the server accepts in a sender name.
  typeInto(*dialog().secondInput(), std::string(65, 'B'));
  press(dialog().validateButton());
  host().step();
  EXPECT_NE(message().find("The sender name is too long"), std::string::npos) << message();
}

TEST_F(EmailTest, AServerRefusalIsShownInTheUsersWords) {
  bootAgainstServer();
  openFirstBrowsedCard();
  // The reason in the reply picks the sentence, not the status: "reason=limit" gives the same
  // words with 429 and with 200. Without a readable reason the status still matters, as a page
  // with status 500 is told differently from an unreadable reply with 200.
  struct Case {
    TestHttpServer::Reply reply;
    const char* said;
  } cases[] = {
      {TestHttpServer::reply(400, "result=0&reason=email"),
       "The server did not accept this email address. Please check it."},
      {TestHttpServer::reply(400, "result=0&reason=from"),
       "The server did not accept the sender name. Shorten it or leave it empty."},
      {TestHttpServer::reply(400, "result=0&reason=topic"),
       "The topic of this reading is too long to be sent."},
      {TestHttpServer::reply(400, "result=0&reason=cards"),
       "The server did not accept this request. Please update the application."},
      {TestHttpServer::reply(429, "result=0&reason=limit", "Retry-After: 3600\r\n"),
       "Too many emails were sent from here for now. Please try again later."},
      {TestHttpServer::reply(502, "result=0&reason=delivery"),
       "The server could not deliver the email. Please try again later."},
      {TestHttpServer::reply(503, "result=0&reason=busy"),
       "The server is busy. Please try again in a moment."},
      {TestHttpServer::reply(500, "<html>Internal error</html>"),
       "The server could not send the email. Please try again later."},
      {TestHttpServer::reply(200, "result=0&reason=limit"),
       "Too many emails were sent from here for now. Please try again later."},
      {TestHttpServer::reply(200, "garbage"),
       "An error occured. Check the email address and connection."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reply.raw);
    answer(c.reply);
    pressToolbarButton("btnShare");
    host().advance(0.3);
    pressToolbarButton("btnEmail");
    host().advance(0.3);
    typeInto(*dialog().input(), "reader@example.com");
    press(dialog().validateButton());
    ASSERT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }));
    host().step();
    EXPECT_EQ(message(), c.said);
    // The dialog must be closed before the next round, which opens it again from the toolbar.
    press(dialog().validateButton());
    EXPECT_EQ(EmailManager::instance().overlay(), nullptr);
  }
}

TEST_F(EmailTest, TheSupportKeywordInAnyCaseOpensTheSupportEmailWithTheRecordAttached) {
  bootAgainstServer("ios");
  auto& application = app::ApplicationManager::instance();
  application.lastUsedEmail = "kept@example.com";
  // Saved before the first support e-mail, so that there is a stored record to attach.
  ASSERT_TRUE(application.saveAppStatus());
  for (const char* typed : {"SUPPORT", "support", "Support"}) {
    SCOPED_TRACE(typed);
    // Emptied in each round, so that the size check counts only the file made for this spelling.
    handedToDesktop.clear();
    openDialog(1, "card1=5", "");
    // The keyword goes where the address would, and must be recognised before the address check
    // could refuse it for lacking an @.
    typeInto(*dialog().input(), typed);
    sendAndWait();
    EXPECT_EQ(*outcome, "Cancelled") << "the screen takes the sending message down";
    ASSERT_EQ(handedToDesktop.size(), 1u);
    // What was handed over is the path of a mail file, whose text is searched for its headers,
    // attachment name and body.
    const std::string eml = testsupport::readFile(handedToDesktop[0]);
    EXPECT_NE(eml.find("To: support@larkmoss.example\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Subject: DEBUG INFORMATION\r\n"), std::string::npos);
    EXPECT_NE(eml.find("filename=\"AppStatus.json\""), std::string::npos);
    // The body stands in the file as Base64. Its 15 + 24 + 4 = 43 bytes become 60 characters
    // ending in "==", so a match also shows that the text ends after the last break, and it fits
    // on one mail line.
    EXPECT_NE(eml.find(platform::Base64::encode("DEBUG INFO:<br>" + std::string(24, '*') + "<br>")),
              std::string::npos);
    EmailManager::instance().hide();
  }
  EXPECT_TRUE(server().requests().empty()) << "no request on this path";

  // Without a composer nothing can be made, and the screen hears that nothing was sent.
  testsupport::withoutShareService();
  handedToDesktop.clear();
  openDialog(1, "card1=5", "");
  typeInto(*dialog().input(), "support");
  sendAndWait();
  // This differs from the "Cancelled" above: there the e-mail was handed over, here none could be
  // made.
  EXPECT_EQ(*outcome, "0");
  EXPECT_TRUE(handedToDesktop.empty());
}

TEST_F(EmailTest, TheContentRequestAsksWithoutAnAddressAndAFailureGivesTheErrorSentence) {
  bootAgainstServer("ios");
  const std::string html = "<html><body><h1>Your reading</h1><p>a &amp; b</p></body></html>";
  answer(TestHttpServer::reply(200, html, "Content-Type: text/html\r\n"));
  std::optional<std::string> content;
  auto& mail = EmailManager::instance();
  // No dialog is opened here. The callback writes to a local variable, so the test waits for it
  // before going on.
  mail.getEmailContent(2, "card1=12&card2=-3&card3=40",
                       [&content](const std::string& pText) { content = pText; });
  ASSERT_TRUE(pumpUntil([&] { return content.has_value(); }));
  // The page comes back untouched, with "&amp;" still escaped.
  EXPECT_EQ(*content, html);
  const TestHttpServer::Request request = lastRequest();
  EXPECT_EQ(request.method, "POST");
  // The same leading items as for a sending, but with neither "email" nor "from" after them.
  EXPECT_EQ(
      queryItems(request.target),
      (Items{{"card1", "12"}, {"card2", "-3"}, {"card3", "40"}, {"type", "2"}, {"lang", "en"}}));
  EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
  EXPECT_EQ(request.body, "");

  // Cleared so that the second wait cannot end on the first answer.
  content.reset();
  ASSERT_TRUE(app::Settings::setServerBasePath("http://127.0.0.1:9/"));
  mail.getEmailContent(1, "card1=5", [&content](const std::string& pText) { content = pText; });
  ASSERT_TRUE(pumpUntil([&] { return content.has_value(); }));
  // A failure arrives through the same callback as the content, as a sentence to show, so the
  // caller gets text in either case.
  EXPECT_EQ(*content,
            "An error occurred while creating the email. Please check your internet connection "
            "and try again.");
}

}  // namespace
