#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SharingFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/text/HtmlTextWriter.h"
#include "readings/ReadingsFixture.h"
#include "server/ChildProcess.h"
#include "server/ServerProcess.h"

using larkmoss::tools::EmailManager;

namespace {

// The application, the maker's server as its own process and a real SMTP server, all on
// 127.0.0.1: a reading typed and sent as a user would reaches the relay as one message.
class EndToEndMailTest : public SharingFixture<ReadingsFixture> {
 protected:
  size_t messagesKept() {
    size_t found = 0;
    for (auto& entry : std::filesystem::directory_iterator(mailbox.path()))
      if (entry.path().extension() == ".rcpt") ++found;
    return found;
  }
  // Entities of the mail's HTML back to characters, so texts compare whatever form the
  // composer chose for quotes.
  static std::string plainQuotes(std::string pHtml) {
    for (const char* entity : {"&#39;", "&#x27;", "&apos;"})
      pHtml = larkmoss::tools::StringTools::strReplace(pHtml, entity, "'");
    return pHtml;
  }

  // Plays a three-card reading and saves it with `pTopic`; returns its cards.
  std::vector<int32_t> playAndSave(const std::string& pTopic) {
    openFromMenu(2);
    host().tap(320, 300);
    host().step();
    std::vector<int32_t> cards;
    for (int i = 0; i < 3; ++i) cards.push_back(pick(pickableItem()));
    host().advance(2);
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
  // Send, the address and sender typed, SEND pressed; returns the message shown after it.
  std::string sendTo(const std::string& pAddress, const std::string& pFrom, bool pPaste = false) {
    pressToolbarButton("btnSend");
    host().advance(0.3);
    auto dialog = EmailManager::instance().overlay();
    EXPECT_TRUE(dialog);
    if (!dialog) return "";
    dialog->input()->setText("");
    if (pPaste) {
      // A paste of several lines.
      dialog->input()->setText(pAddress);
      // The one-line field keeps it on one line.
      EXPECT_EQ(dialog->getLastInputText().find_first_of("\r\n"), std::string::npos);
    } else {
      tapCentre(*dialog->input());
      host().typeText(pAddress);
    }
    dialog->secondInput()->setText("");
    tapCentre(*dialog->secondInput());
    host().typeText(pFrom);
    tapCentre(*dialog->validateButton());
    EXPECT_TRUE(pumpUntil([] { return !EmailManager::instance().pending(); }, 60));
    host().step();
    const std::string shown = dialog->message()->text();
    tapCentre(*dialog->validateButton());
    host().step();
    return shown;
  }

  TempDir mailbox, outbox, site;
};

TEST_F(EndToEndMailTest, AReadingTypedAndSentReachesTheRelayAsOneMessageWithItsCardsAndTopic) {
  ChildProcess sink(
      {"/usr/bin/python3", SOLTARIN_SOURCE_DIR "/tests/server/smtp_sink.py", mailbox.path()});
  auto sinkLine = sink.waitForLine("listening on ", std::chrono::seconds(20));
  ASSERT_TRUE(sinkLine) << "the SMTP sink did not start (python3-aiosmtpd missing?)";
  std::filesystem::create_directories(site.file("dlc"));
  ServerProcess server(site.path(), outbox.path(),
                       {"--smtp", "smtp://127.0.0.1:" + sinkLine->substr(13), "--mail-from",
                        "readings@soltarin.test"});
  ASSERT_TRUE(server.ready());

  ASSERT_TRUE(boot("windows"));
  ASSERT_TRUE(app::Settings::setServerBasePath(server.url("/")));
  const std::string topic = "<b>Love</b> & work = \"balance\"?";
  const std::vector<int32_t> cards = playAndSave(topic);

  EXPECT_EQ(sendTo("reader+cards@example.com", "Ann & Bo"),
            "Your email was sent to reader+cards@example.com");
  ASSERT_EQ(messagesKept(), 1u);
  EXPECT_EQ(mailbox.read("1.rcpt"), "reader+cards@example.com\n");
  const std::string html = plainQuotes(mailbox.read("1.html"));
  auto& deck = app::CardsFactory::instance();
  for (int32_t card : cards) {
    const std::string text1 = deck.loadCardData(card).text1;
    const std::string title = text1.substr(0, text1.find(" - "));
    EXPECT_NE(html.find(plainQuotes(platform::HtmlTextWriter::escape(title))), std::string::npos)
        << card << " " << title;
  }
  EXPECT_NE(html.find("&lt;b&gt;Love&lt;/b&gt; &amp; work = &quot;balance&quot;?"),
            std::string::npos);
  EXPECT_EQ(html.find("<b>Love</b>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(outbox.path()));

  // An address pasted with a line break and another recipient: the field keeps it on one
  // line, and the dialog refuses what is left before anything reaches the server.
  const std::string refused = sendTo("reader@example.com\r\nRCPT TO:<other@example.com>", "", true);
  EXPECT_EQ(refused.substr(0, refused.find('\n')), "Please type one email address only.");
  EmailManager::instance().hide();
  EXPECT_EQ(messagesKept(), 1u);

  EXPECT_EQ(server.stop(), 0);
  sink.terminate();
  EXPECT_TRUE(sink.wait(std::chrono::seconds(20)));
}

}  // namespace
