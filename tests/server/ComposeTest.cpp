/*
 * Checks the text the server composes from a reading: HTML made from deck markup, the email, its
 * MIME form and the web page for one card. The cases build their input directly, call the composer
 * and search the resulting string, taking expected card texts from the same deck and catalogue the
 * composer was given. Expected fragments pass through the HtmlText functions, so the literal cases
 * for those functions underpin the searches in the email and page cases.
 */
#include "ServerFixture.h"
#include "platform/base/Base64.h"
#include "server/HtmlText.h"
#include "server/MailMessage.h"
#include "server/ReadingEmail.h"
#include "server/ReadingLink.h"
#include "server/ReadingPage.h"
#include "server/ReadingRequest.h"
#include "server/SiteAddresses.h"
#include "server/Validation.h"

using namespace server;

namespace {

using ComposeTest = ServerTest;

// The search resumes one character after each match starts, so overlapping matches count: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Layout tags such as font and p vanish while i, u, b and br stay. An open tag is closed at the
// end, an existing entity is kept but a lone ampersand is escaped, and a dropped script tag leaves
// its inner text behind.
TEST(HtmlTextTest, TheDecksMarkupBecomesSafeWebHtml) {
  struct Case {
    const char* markup;
    const char* html;
  } cases[] = {
      {"<font size='40'>One<br>two</font>", "One<br>two"},
      {"<p align='center'><i>soft</i> <u>under</u> <b>bold</b></p>",
       "<i>soft</i> <u>under</u> <b>bold</b>"},
      {"<i>left open", "<i>left open</i>"},
      {"stray </i> close", "stray  close"},
      {"Fish &amp; chips &#8212; & more", "Fish &amp; chips &#8212; &amp; more"},
      {"<script>alert(1)</script>", "alert(1)"},
      {"<img src=x onerror=alert(1)>", ""},
      {"c > b \"q\" a < b", "c &gt; b &quot;q&quot; a &lt; b"},
      {"<BR/>", "<br>"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText::fromDeckMarkup(c.markup), c.html) << c.markup;
  // Here the input is plain text, not markup, so even a b tag comes out as visible characters.
  EXPECT_EQ(HtmlText::escape("<b>\"Tom\" & 'Jo'</b>"),
            "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jo&#39;&lt;/b&gt;");
  EXPECT_EQ(HtmlText::escapeLines("a<\nb"), "a&lt;<br>b");
  EXPECT_EQ(HtmlText::plainFromDeckMarkup("<i>One</i><br>Fish &amp; chips &#233;"),
            "One\nFish & chips \xc3\xa9");
}

TEST_F(ComposeTest, TheEmailHoldsEveryCardOfTheReadingAndTheEscapedTopic) {
  // The form fields arrive percent-encoded (%3Cb%3E is a b tag) while the topic is passed
  // separately as raw text, so both routes carry markup that has to be escaped.
  auto request = ReadingRequest::parse(
      "card1=12&card2=14&card3=-30&type=2&lang=en&email=r%40example.com&from=%3Cb%3EAnn",
      "<script>Love</script> & work\nand home", catalogue());
  ASSERT_TRUE(request);
  SiteAddresses site("https://cards.example/");
  ReadingEmail mail = ReadingEmail::compose(*request, deck(), catalogue(), site);

  // The subject is a mail header, not HTML, so the sender's name stands there unescaped; the HTML
  // body must escape the same name.
  EXPECT_EQ(mail.subject, "An oracle card reading from <b>Ann");
  EXPECT_NE(mail.html.find("&lt;script&gt;Love&lt;/script&gt; &amp; work<br>and home"),
            std::string::npos);
  EXPECT_EQ(mail.html.find("<script>"), std::string::npos);
  EXPECT_NE(mail.html.find("Sent by: &lt;b&gt;Ann"), std::string::npos);
  EXPECT_EQ(mail.html.find("<b>Ann"), std::string::npos);

  const ReadingType& type = *catalogue().type(2);
  size_t last = 0;
  for (int i = 0; i < 3; ++i) {
    const DeckCard& card = *deck().card(request->cards[i]);
    SCOPED_TRACE(card.title);
    // In position order: the position, its meaning, the picture, the card's texts.
    size_t position = mail.html.find(std::to_string(i + 1) + ". " + type.positions[i].name);
    // Must stop the test: npos is the largest size_t, so a missing position would otherwise pass
    // the order check below.
    ASSERT_NE(position, std::string::npos);
    EXPECT_GT(position, last);
    last = position;
    EXPECT_NE(mail.html.find(HtmlText::escape(type.positions[i].information)), std::string::npos);
    EXPECT_NE(
        mail.html.find("https://cards.example/pictures/" + DeckTexts::pictureName(card.number)),
        std::string::npos);
    EXPECT_NE(mail.html.find(HtmlText::escape(card.title)), std::string::npos);
    EXPECT_NE(mail.html.find(HtmlText::escape(card.message)), std::string::npos);
    // Card texts carry deck markup and are converted; titles, messages and position meanings are
    // plain and are escaped.
    EXPECT_NE(mail.html.find(HtmlText::fromDeckMarkup(card.text)), std::string::npos);
    EXPECT_NE(mail.html.find(HtmlText::fromDeckMarkup(card.affirmations)), std::string::npos);
    EXPECT_NE(mail.html.find(HtmlText::fromDeckMarkup(card.alternativeMeanings)),
              std::string::npos);
    EXPECT_NE(mail.plainText.find(card.title), std::string::npos);
    EXPECT_NE(mail.html.find(site.readingLink(request->cards[i], "en")), std::string::npos);
  }
  // Card 14 is an invocation: its prayer stands without the affirmations heading.
  EXPECT_EQ(count(mail.html, ">Affirmations</h3>"), 2u);
  EXPECT_EQ(count(mail.html, ">Alternative meanings</h3>"), 3u);
  // Only the third card, -30, has a minus sign.
  EXPECT_EQ(count(mail.html, "drawn upside down"), 1u);
}

TEST_F(ComposeTest, TheMessageIsMimeWithEncodedHeaders) {
  // The subject is 76 bytes, 104 characters in Base64, so it cannot fit one 78-character line and
  // has to be split into several encoded words.
  MailMessage message{
      "Soltarin",       "readings@cards.example",
      "r@example.com",  "An oracle card reading from Am\xc3\xa9lie " + std::string(40, 'x'),
      "plain \xc3\xa9", "<p>html \xc3\xa9</p>"};
  // Time 0 and a fixed identifier make the date, Message-ID and boundary predictable.
  std::string text = message.render(0, "abc123");
  EXPECT_EQ(text.rfind("From: Soltarin <readings@cards.example>\r\nTo: <r@example.com>\r\n", 0),
            0u);
  EXPECT_NE(text.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Message-ID: <abc123@cards.example>\r\n"), std::string::npos);
  EXPECT_NE(text.find("boundary=\"=_soltarin_abc123\""), std::string::npos);
  EXPECT_EQ(mailPart(text, "text/plain"), "plain \xc3\xa9");
  EXPECT_EQ(mailPart(text, "text/html"), "<p>html \xc3\xa9</p>");
  // Every line ends in CRLF, none is longer than 78 characters.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 78u) << text.substr(at, end - at);
    // The search for CRLF runs past a bare line feed, so one is looked for inside each line.
    EXPECT_EQ(text.substr(at, end - at).find('\n'), std::string::npos);
    at = end + 2;
  }
  // The subject comes back whole from its encoded words, a character never split.
  size_t from = text.find("\r\nSubject: ") + 2;
  std::string subject = text.substr(from, text.find("\r\nDate: ") - from);
  std::string decoded;
  for (size_t at = subject.find("=?UTF-8?B?"); at != std::string::npos;
       at = subject.find("=?UTF-8?B?", at + 1)) {
    // The opening marker is 10 characters long, and Base64 has no question mark, so the next "?="
    // closes the word.
    size_t end = subject.find("?=", at + 10);
    auto part = platform::Base64::decode(subject.substr(at + 10, end - at - 10));
    ASSERT_TRUE(part);
    // Each word is checked alone, since a character cut between two words would still join up
    // correctly in the decoded whole.
    EXPECT_TRUE(Validation::isUtf8(*part));
    decoded += *part;
  }
  EXPECT_EQ(decoded, message.subject);
  message.subject = "Plain words";
  EXPECT_NE(message.render(0, "abc123").find("\r\nSubject: Plain words\r\n"), std::string::npos);
  // The boundary of a real identifier (32 hexadecimal digits) folds onto a line of its own.
  const std::string id = "0123456789abcdef0123456789abcdef";
  // With 32 digits the Content-Type header would take 91 characters on one line; with the six of
  // "abc123" it takes 65.
  text = message.render(0, id);
  EXPECT_NE(text.find("multipart/alternative;\r\n boundary=\"=_soltarin_" + id + "\"\r\n"),
            std::string::npos);
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 78u) << text.substr(at, end - at);
}

TEST_F(ComposeTest, TheReadingPageShowsTheCardInTheLinksLanguage) {
  SiteAddresses site("https://cards.example/");
  const DeckCard& card = *deck().card(12);
  std::string page = ReadingPage::compose(ReadingLink{12, "en"}, card, site);
  EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
  EXPECT_NE(page.find("<img src=\"https://cards.example/pictures/Card-12.jpg\""),
            std::string::npos);
  EXPECT_NE(page.find("<h1>" + HtmlText::escape(card.title) + "</h1>"), std::string::npos);
  EXPECT_NE(page.find(HtmlText::fromDeckMarkup(card.text)), std::string::npos);
  EXPECT_NE(page.find("<h2>Affirmations</h2>"), std::string::npos);
  EXPECT_NE(page.find("og:image\" content=\"https://cards.example/pictures/Card-12.jpg"),
            std::string::npos);
  // The closing quote ties the search to an attribute value, so a mention of the class name
  // elsewhere does not count.
  EXPECT_EQ(page.find("upside-down\""), std::string::npos);

  // A negative number turns the picture but keeps its file name, and the region is dropped: fr-CA
  // gives French headings and lang "fr".
  std::string french = ReadingPage::compose(ReadingLink{-14, "fr-CA"}, *deck().card(14), site);
  EXPECT_NE(french.find("<html lang=\"fr\">"), std::string::npos);
  EXPECT_NE(french.find("<h2>Autres significations</h2>"), std::string::npos);
  // The heading is spelt the same in French, so its absence comes from card 14 being an
  // invocation, not from the language.
  EXPECT_EQ(french.find("<h2>Affirmations</h2>"), std::string::npos);
  EXPECT_NE(french.find("<figure class=\"upside-down\">"), std::string::npos);
  EXPECT_NE(french.find("Card-14.jpg"), std::string::npos);
}

}  // namespace
