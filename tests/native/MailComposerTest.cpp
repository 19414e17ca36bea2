/*
 * Checks how a message leaves the app, either as an .eml file or as a mailto address handed to the
 * desktop opener, and how the outcome is reported. The fixture replaces the opener with a handler
 * that records what it is given, and puts the storage in a temporary folder. `compose` then runs
 * the main loop by hand to deliver the outcome. Two cases call `buildEml` directly to examine the
 * text, one of them by having a separate mail reader parse it.
 */
#include "platform/native/MailComposer.h"

#include <filesystem>
#include <optional>

#include "NativeFixture.h"
#include "io/TempDir.h"
#include "platform/io/AppPaths.h"
#include "platform/base/Base64.h"
#include "support/ParsedMail.h"

using namespace platform;

namespace {

class MailComposerTest : public NativeFixture {
 public:
  // Serves both as the app's storage folder and as the place for the files to attach.
  TempDir dir;
  std::vector<std::string> opened;
  // Empty until the callback runs, which keeps "not reported yet" apart from a reported failure.
  std::optional<MailComposer::Outcome> outcome;

  void SetUp() override {
    NativeFixture::SetUp();
    AppPaths::shared().setStorageFolder(dir.path());
    DesktopOpener::setHandler([this](const std::string& t) {
      opened.push_back(t);
      return true;
    });
  }
  // Clears the previous outcome first, so an old result cannot pass for a new one. The callback
  // must not run inside the call itself; it arrives when the loop's pending work is run.
  void compose(const MailComposer::Message& m) {
    outcome.reset();
    MailComposer::compose(m, [this](MailComposer::Outcome o) { outcome = o; });
    EXPECT_FALSE(outcome) << "reported before the next frame";
    RunLoop::main().runPending();
  }
};

// The decoded content of the Base64 lines that follow `marker` up to the next blank line.
std::string decodedAfter(const std::string& eml, const std::string& marker) {
  size_t p = eml.find(marker);
  if (p == std::string::npos) return "<missing>";
  // Skips the rest of the part's headers: the content begins after the blank line, four characters
  // past the start of the match.
  p = eml.find("\r\n\r\n", p) + 4;
  // Ends at the line break and two hyphens that open a boundary line. Standard Base64 has no
  // hyphen, so the content cannot end the search early. If there is no such line, the loop runs to
  // the end of the text.
  size_t end = eml.find("\r\n--", p);
  std::string b64;
  for (size_t i = p; i < std::min(end, eml.size()); ++i)
    if (eml[i] != '\r' && eml[i] != '\n') b64 += eml[i];
  // Text that does not decode becomes a readable marker, so the comparison fails with a clear
  // message.
  return Base64::decode(b64).value_or("<bad base64>");
}

}  // namespace

TEST_F(MailComposerTest, TheSupportMessageGoesOutAsAnEmlWithTheRecordAttached) {
  dir.write("AppStatus.json", R"({"lastUsedEmail":"me@example.com","journalEntries":[]})");
  MailComposer::Message m;
  m.subject = "DEBUG INFORMATION";
  m.body = "DEBUG INFO:<br>************************<br>";
  m.to = "support@larkmoss.example";
  m.attachments = {dir.file("AppStatus.json")};
  compose(m);
  ASSERT_EQ(outcome, MailComposer::Outcome::Complete);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened[0]).parent_path(), MailComposer::outboxFolder());
  EXPECT_EQ(std::filesystem::path(opened[0]).extension(), ".eml");

  // Binary mode keeps the CRLF line ends as written; the checks below depend on them.
  std::ifstream in(opened[0], std::ios::binary);
  std::string eml((std::istreambuf_iterator<char>(in)), {});
  // Searching backwards from position 0 can match only at the very start, so this says that the
  // message begins with the To line.
  EXPECT_EQ(eml.rfind("To: support@larkmoss.example\r\n", 0), 0u);
  EXPECT_NE(eml.find("\r\nSubject: DEBUG INFORMATION\r\n"), std::string::npos);
  EXPECT_NE(eml.find("\r\nMIME-Version: 1.0\r\n"), std::string::npos);
  EXPECT_NE(eml.find("Content-Type: multipart/mixed; boundary="), std::string::npos);
  EXPECT_EQ(decodedAfter(eml, "Content-Type: text/html; charset=UTF-8"), m.body);
  EXPECT_NE(eml.find("Content-Disposition: attachment; filename=\"AppStatus.json\""),
            std::string::npos);
  EXPECT_EQ(decodedAfter(eml, "filename=\"AppStatus.json\""),
            R"({"lastUsedEmail":"me@example.com","journalEntries":[]})");
  // Starts four characters before the end, so the closing hyphens and line break must be the last
  // thing in the file.
  EXPECT_NE(eml.find("--\r\n", eml.size() - 4), std::string::npos);  // closing boundary
}

TEST_F(MailComposerTest, HeadersTakeNoLinesFromOutsideAndNonAsciiIsEncoded) {
  MailComposer::Message m;
  // The line break would start a header of its own if it were copied as it stands.
  m.subject = "Mon tirage \xC3\xA9toil\xC3\xA9\r\nBcc: victim@example.com";
  m.to = "a@example.com;\r\nX-Evil: 1, b@example.com";
  m.body = "x";
  auto eml = *MailComposer::buildEml(m);
  // Takes the headers alone, up to the first blank line, so a match in the body cannot count.
  std::string head = eml.substr(0, eml.find("\r\n\r\n"));
  EXPECT_EQ(head.find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(head.find("\r\nX-Evil"), std::string::npos);
  EXPECT_NE(head.find("Subject: =?UTF-8?B?"), std::string::npos);
  // The semicolon becomes a comma and the line break is dropped, so the remaining text stays
  // inside the To line.
  EXPECT_NE(head.find("To: a@example.com, X-Evil: 1, b@example.com\r\n"), std::string::npos);
}

TEST_F(MailComposerTest, PlainMessagesWithoutAttachmentsGoOutAsMailto) {
  MailComposer::Message m;
  m.subject = "My reading";
  m.body = "Cards: 1 & 2\nLove";
  // Has to be set, because a message is HTML by default, as the support message above shows.
  m.isHtml = false;
  m.to = "friend@example.com";
  m.cc = "me@example.com";
  compose(m);
  EXPECT_EQ(outcome, MailComposer::Outcome::Complete);
  ASSERT_EQ(opened.size(), 1u);
  // In the fields a space becomes %20, a newline %0A and the ampersand %26; a bare ampersand would
  // begin another field. The main address keeps its @ sign.
  EXPECT_EQ(opened[0],
            "mailto:friend@example.com?cc=me%40example.com&subject=My%20reading&body=Cards%3A%201"
            "%20%26%202%0ALove");
  // An HTML body would show as markup in a mailto message: it goes as an .eml instead.
  m.isHtml = true;
  compose(m);
  // `compose` resets the outcome but not this list, so the second message is at index 1.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(std::filesystem::path(opened[1]).extension(), ".eml");
}

TEST_F(MailComposerTest, FailuresAreReportedAsSuch) {
  MailComposer::Message m;
  m.attachments = {dir.file("missing.json")};
  compose(m);
  EXPECT_EQ(outcome, MailComposer::Outcome::AttachmentError);
  // An attachment that cannot be read stops the message before the opener is called.
  EXPECT_TRUE(opened.empty());

  m.attachments.clear();
  // Takes the place of the recording handler and reports that nothing could be opened.
  DesktopOpener::setHandler([](const std::string&) { return false; });
  compose(m);
  EXPECT_EQ(outcome, MailComposer::Outcome::Failed);

  auto p = *DeviceProfile::byName("android");
  // Changes a copy of the profile, which is then made the current one.
  p.services.shareSheet = false;
  DeviceProfile::setCurrent(p);
  EXPECT_FALSE(MailComposer::isSupported());
  // Even where mail is not supported, the outcome has to come through the callback and not during
  // the call.
  compose(m);
  EXPECT_EQ(outcome, MailComposer::Outcome::Failed);
}

TEST_F(MailComposerTest, AMailReaderGetsBackEveryFieldAndFile) {
  std::string picture;
  // As 31 is odd, any 256 steps in a row go through every byte value, including zero, line breaks
  // and bytes above 127.
  for (int i = 0; i < 5000; ++i) picture += char(i * 31 % 256);
  dir.write("Tirage \xC3\xA9toil\xC3\xA9.png", picture);
  dir.write("AppStatus.json", "{}");
  MailComposer::Message m;
  // Long enough to need splitting: its 58 bytes become 80 Base64 characters, more than the 75 that
  // one encoded word may have.
  m.subject = "Mon tirage \xC3\xA9toil\xC3\xA9 du jour, avec toutes les cartes tir\xC3\xA9s";
  m.body = "<p>Trois cartes</p>";
  m.to = "friend@example.com; other@example.com";
  m.cc = "me@example.com";
  m.bcc = "archive@example.com";
  m.attachments = {dir.file("Tirage \xC3\xA9toil\xC3\xA9.png"), dir.file("AppStatus.json")};
  auto eml = MailComposer::buildEml(m);
  ASSERT_TRUE(eml);
  // The first fault is read only if the check fails, so indexing the list is fine when it is
  // empty.
  EXPECT_TRUE(testsupport::ParsedMail::lineFaults(*eml).empty())
      << testsupport::ParsedMail::lineFaults(*eml)[0];

  auto parsed = testsupport::ParsedMail::read({*eml});
  ASSERT_EQ(parsed.size(), 1u) << "python3 could not read the message";
  const auto& mail = parsed[0];
  EXPECT_TRUE(mail.defects.empty()) << mail.defects.front();
  EXPECT_EQ(mail.header("Subject"), m.subject);
  EXPECT_EQ(mail.header("X-Unsent"), "1");
  using Addresses = std::vector<std::pair<std::string, std::string>>;
  // The semicolon in the recipient text must come out as two separate addresses.
  EXPECT_EQ(mail.addresses.at("To"),
            (Addresses{{"", "friend@example.com"}, {"", "other@example.com"}}));
  EXPECT_EQ(mail.addresses.at("Cc"), (Addresses{{"", "me@example.com"}}));
  EXPECT_EQ(mail.addresses.at("Bcc"), (Addresses{{"", "archive@example.com"}}));
  EXPECT_EQ(mail.type, "multipart/mixed");
  // The body comes first, then the attachments in the order they were given.
  ASSERT_EQ(mail.parts.size(), 3u);
  EXPECT_EQ(mail.parts[0].type, "text/html");
  EXPECT_EQ(mail.parts[0].content, m.body);
  // The type follows the file name's extension, as the bytes are not a real picture.
  EXPECT_EQ(mail.parts[1].type, "image/png");
  EXPECT_EQ(mail.parts[1].fileName, "Tirage \xC3\xA9toil\xC3\xA9.png");
  EXPECT_EQ(mail.parts[1].content, picture);
  EXPECT_EQ(mail.parts[2].type, "application/json");
  EXPECT_EQ(mail.parts[2].fileName, "AppStatus.json");
  EXPECT_EQ(mail.parts[2].content, "{}");
}
