/*
 * Renders messages with MimeMessage and checks them both as raw text and as ParsedMail reads them
 * back. Most cases render a whole table of messages first, parse them in one call, and then match
 * results to cases by index, which is why the counts are asserted before the loops. The rules
 * under test are shared: a line break inside a value must not start a new header, lines stay
 * within their limit, and names, texts and bodies come back as they went in.
 */
#include "platform/base/MimeMessage.h"

#include <gtest/gtest.h>

#include "support/ParsedMail.h"

using platform::MimeMessage;
using testsupport::ParsedMail;

namespace {

// The header block of a message, its fields unfolded into one line each.
std::vector<std::string> fieldsOf(const std::string& message) {
  // Continuation lines are joined to their field with the CRLF kept, so the result can still be
  // compared, and its lines measured, as written.
  std::vector<std::string> fields;
  size_t at = 0;
  // The empty line after the header has its CRLF right at the current position, so end == at stops
  // the walk before the body. It also means that a line taken here has a first character to look
  // at.
  for (size_t end; (end = message.find("\r\n", at)) != std::string::npos && end != at;
       at = end + 2) {
    std::string line = message.substr(at, end - at);
    if (!fields.empty() && line[0] == ' ')
      fields.back() += "\r\n" + line;
    else
      fields.push_back(line);
  }
  return fields;
}

// Matches the name with its colon and space at the very start of a field, case-sensitively, and
// returns the first such field.
std::string fieldNamed(const std::string& message, const std::string& name) {
  for (const auto& f : fieldsOf(message))
    if (f.rfind(name + ": ", 0) == 0) return f;
  return "<none>";
}

// Keeps the order of the headers and ends each name with a space, so one comparison catches a
// missing, extra or moved header.
std::string names(const ParsedMail& mail) {
  std::string out;
  for (const auto& [name, value] : mail.headers) out += name + " ";
  return out;
}

TEST(MimeMessage, FreeTextReadsBackWholeInOneFieldOfShortLines) {
  std::string moons;
  // With "Moons " in front this makes 166 bytes, or 224 Base64 characters, too many for one line
  // of 76. The text has to be split over several encoded words.
  for (int i = 0; i < 40; ++i) moons += "\xF0\x9F\x8C\x99";  // four bytes each
  // Short printable ASCII goes out as it is. Accented text, 120 characters without a break or text
  // shaped like an encoded word goes out encoded. In both forms a run of line breaks, controls and
  // blanks shrinks to one space, and invalid UTF-8 bytes become U+FFFD.
  struct Case {
    std::string text;
    std::string decoded;  // what a reader gets back
    std::string written;  // the field as written; "" when it goes as encoded words
  } cases[] = {
      {"Plain words", "Plain words", "Subject: Plain words"},
      {"Ann & Bo (again): 100% <sure>", "Ann & Bo (again): 100% <sure>",
       "Subject: Ann & Bo (again): 100% <sure>"},
      {"Tea\r\nBcc: victim@example.com", "Tea Bcc: victim@example.com",
       "Subject: Tea Bcc: victim@example.com"},
      {"tab\there\x01\x7F end\n", "tab here end ", "Subject: tab here end "},
      {"Mon tirage \xC3\xA9toil\xC3\xA9\r\nBcc: victim@example.com",
       "Mon tirage \xC3\xA9toil\xC3\xA9 Bcc: victim@example.com", ""},
      // Text that looks like an encoded word stays the text it is.
      {"=?UTF-8?B?SGk=?=", "=?UTF-8?B?SGk=?=", ""},
      {std::string(120, 'x'), std::string(120, 'x'), ""},
      {"Moons " + moons, "Moons " + moons, ""},
      {"caf\xE9 cr\xC3", "caf\xEF\xBF\xBD cr\xEF\xBF\xBD", ""},
      {"", "", "Subject: "},
  };
  std::vector<std::string> messages;
  for (const auto& c : cases) {
    MimeMessage m;
    m.addText("Subject", c.text);
    m.addPart({"text/plain; charset=UTF-8", "x", ""});
    messages.push_back(m.render("mixed", "b"));
  }
  auto parsed = ParsedMail::read(messages);
  ASSERT_EQ(parsed.size(), messages.size()) << "python3 could not read the messages";
  for (size_t i = 0; i < messages.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.text);
    std::string field = fieldNamed(messages[i], "Subject");
    if (!c.written.empty()) {
      EXPECT_EQ(field, c.written);
    } else {
      EXPECT_EQ(field.rfind("Subject: =?UTF-8?B?", 0), 0u) << field;
      // Lines with encoded words have a tighter limit of 76 characters, passed here in place of
      // the default. The CRLF is put back because fieldNamed returns the field without its last
      // one.
      EXPECT_TRUE(ParsedMail::lineFaults(field + "\r\n", 76).empty()) << field;
    }
    EXPECT_EQ(parsed[i].header("Subject"), c.decoded);
    // A "Bcc:" that escaped from the subject text would appear here as one more name.
    EXPECT_EQ(names(parsed[i]), "Subject MIME-Version Content-Type Content-Transfer-Encoding ");
    EXPECT_TRUE(parsed[i].defects.empty()) << parsed[i].defects.front();
    EXPECT_TRUE(ParsedMail::lineFaults(messages[i]).empty())
        << ParsedMail::lineFaults(messages[i])[0];
  }
}

TEST(MimeMessage, MailboxesKeepTheirNameAndAddress) {
  // A plain name is written bare. One with commas, quotes or colons is put in quotes, with a
  // backslash before each inner quote and backslash, and a long or accented one is encoded.
  struct Case {
    std::string name;
    std::string displayName;  // as a reader decodes it
    std::string written;      // the field as written; "" when the name goes encoded
  } cases[] = {
      {"Soltarin", "Soltarin", "From: Soltarin <readings@cards.example>"},
      {"", "", "From: <readings@cards.example>"},
      {"Ann & Bo", "Ann & Bo", "From: Ann & Bo <readings@cards.example>"},
      {"J. \"Jo\" O'Neil, Esq. \\", "J. \"Jo\" O'Neil, Esq. \\",
       "From: \"J. \\\"Jo\\\" O'Neil, Esq. \\\\\" <readings@cards.example>"},
      {"Am\xC3\xA9lie", "Am\xC3\xA9lie", ""},
      {"Ann\r\nBcc: all@example.com", "Ann Bcc: all@example.com",
       "From: \"Ann Bcc: all@example.com\" <readings@cards.example>"},
      {std::string(70, 'n'), std::string(70, 'n'), ""},
  };
  std::vector<std::string> messages;
  for (const auto& c : cases) {
    MimeMessage m;
    m.addMailbox("From", c.name, "readings@cards.example");
    messages.push_back(m.render("mixed", "b"));
  }
  auto parsed = ParsedMail::read(messages);
  ASSERT_EQ(parsed.size(), messages.size()) << "python3 could not read the messages";
  for (size_t i = 0; i < messages.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    if (!c.written.empty()) {
      EXPECT_EQ(fieldNamed(messages[i], "From"), c.written);
    }
    // Exactly one mailbox: without the quotes, the comma in "O'Neil, Esq." would split the name
    // into two addresses.
    ASSERT_EQ(parsed[i].addresses["From"].size(), 1u);
    EXPECT_EQ(parsed[i].addresses["From"][0].first, c.displayName);
    EXPECT_EQ(parsed[i].addresses["From"][0].second, "readings@cards.example");
    EXPECT_EQ(parsed[i].header("Bcc"), "<none>");
    EXPECT_TRUE(parsed[i].defects.empty()) << parsed[i].defects.front();
    EXPECT_TRUE(ParsedMail::lineFaults(messages[i]).empty())
        << ParsedMail::lineFaults(messages[i])[0];
  }
}

TEST(MimeMessage, AddressListsFoldBetweenAddressesAndSkipEmptyOnes) {
  // The first entry loses its outer blanks and the two blank ones are dropped, so 1 + 12 = 13
  // addresses remain.
  std::vector<std::string> to = {" first@example.com ", "", "  "};
  for (int i = 0; i < 12; ++i) to.push_back("reader" + std::to_string(i) + "@cards.example");
  MimeMessage m;
  m.addAddresses("To", to);
  // With no address left, the field itself is left out, not written empty.
  m.addAddresses("Cc", {"", " "});  // nothing to write
  // The line break becomes a space, which keeps the rest of the text inside the Bcc field instead
  // of making it a header.
  m.addAddresses("Bcc", {"me@example.com\r\nX-Evil: 1"});
  std::string text = m.render("mixed", "b");
  // reader0 follows the first address directly, so the skipped entries left no stray comma.
  EXPECT_EQ(text.rfind("To: first@example.com, reader0@cards.example, ", 0), 0u) << text;
  EXPECT_EQ(text.find("Cc:"), std::string::npos);
  EXPECT_NE(text.find("\r\nBcc: me@example.com X-Evil: 1\r\n"), std::string::npos);
  EXPECT_TRUE(ParsedMail::lineFaults(text).empty()) << ParsedMail::lineFaults(text)[0];

  auto parsed = ParsedMail::read({text});
  ASSERT_EQ(parsed.size(), 1u);
  ASSERT_EQ(parsed[0].addresses["To"].size(), 13u);
  EXPECT_EQ(parsed[0].addresses["To"][0].second, "first@example.com");
  EXPECT_EQ(parsed[0].addresses["To"][12].second, "reader11@cards.example");
  EXPECT_EQ(parsed[0].header("X-Evil"), "<none>");
}

TEST(MimeMessage, PartsReadBackByteForByte) {
  std::string binary;
  // 7 and 256 share no factor, so each run of 256 steps passes through all byte values, NUL, CR
  // and LF among them.
  for (int i = 0; i < 2600; ++i) binary += char(i * 7 % 256);
  const std::string html = "<p>Ton tirage \xC3\xA9toil\xC3\xA9</p>\r\n<p>" + std::string(300, 'h');

  // With no part or a single one the message takes that part's type and the given kind does not
  // show; from two parts on it is a multipart of that kind.
  struct Case {
    const char* label;
    std::vector<MimeMessage::Part> parts;
    const char* kind;
    std::string boundary;
    const char* type;  // the message's own
  } cases[] = {
      {"no part", {}, "mixed", "b", "text/plain"},
      {"one part", {{"text/html; charset=UTF-8", html, ""}}, "mixed", "b", "text/html"},
      {"alternative",
       {{"text/plain; charset=UTF-8", "plain \xC3\xA9", ""},
        {"text/html; charset=UTF-8", html, ""}},
       "alternative",
       "=_soltarin_0123456789abcdef0123456789abcdef",
       "multipart/alternative"},
      {"attachments",
       {{"text/plain; charset=UTF-8", "", ""},
        {"application/octet-stream", binary, "Tirage \xC3\xA9toil\xC3\xA9.bin"},
        {"text/plain", "a\"b", "a\"b\\c.txt"},
        {"text/plain", "long", std::string(40, 'n') + "\xC3\xA9" + std::string(150, 'n') + ".txt"},
        {"application/json", "{}", "\r\nX-Evil: 1.json"}},
       "mixed",
       // What no boundary may hold is dropped, and it is cut to fit a line.
       "bad\r\n boundary\"" + std::string(100, 'z'),
       "multipart/mixed"},
  };
  std::vector<std::string> messages;
  for (const auto& c : cases) {
    MimeMessage m;
    m.addText("Subject", c.label);
    for (const auto& p : c.parts) m.addPart(p);
    messages.push_back(m.render(c.kind, c.boundary));
  }
  auto parsed = ParsedMail::read(messages);
  ASSERT_EQ(parsed.size(), messages.size()) << "python3 could not read the messages";
  for (size_t i = 0; i < messages.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(parsed[i].type, c.type);
    EXPECT_TRUE(parsed[i].defects.empty()) << parsed[i].defects.front();
    auto faults = ParsedMail::lineFaults(messages[i]);
    EXPECT_TRUE(faults.empty()) << faults[0];
    // Every body in Base64 lines of 76 characters, the last one of a body shorter or as long.
    for (size_t at = messages[i].find("base64\r\n\r\n"); at != std::string::npos;
         at = messages[i].find("base64\r\n\r\n", at + 1)) {
      // 10 is the length of the text searched for, so this is the first character of the body.
      size_t line = at + 10;
      // Base64 has no '-', so a line starting with one is a boundary and ends the body, as does an
      // empty line.
      for (size_t end; (end = messages[i].find("\r\n", line)) != std::string::npos &&
                       messages[i][line] != '-' && end != line;
           line = end + 2) {
        // A body's last line is followed by a boundary or by the end of the message. It may be
        // shorter than 76, but the lines before it may not.
        bool last = end + 2 >= messages[i].size() || messages[i][end + 2] == '-';
        if (last) {
          EXPECT_LE(end - line, 76u);
        } else {
          EXPECT_EQ(end - line, 76u);
        }
      }
    }
    // A message without parts is expected to read back as one empty text/plain part.
    const auto& expected =
        c.parts.empty() ? std::vector<MimeMessage::Part>{{"text/plain", "", ""}} : c.parts;
    ASSERT_EQ(parsed[i].parts.size(), expected.size());
    for (size_t p = 0; p < expected.size(); ++p) {
      std::string type = expected[p].type.substr(0, expected[p].type.find(';'));
      EXPECT_EQ(parsed[i].parts[p].type, type);
      EXPECT_EQ(parsed[i].parts[p].content, expected[p].content) << "part " << p;
      // Names are compared after safeText, since line breaks in a given name do not survive into
      // the message.
      EXPECT_EQ(parsed[i].parts[p].fileName, MimeMessage::safeText(expected[p].fileName));
    }
    EXPECT_EQ(parsed[i].header("X-Evil"), "<none>");
  }
  // Without CR, LF, space and quote the given boundary is "badboundary" and 100 times z. Cut to 66
  // characters, it keeps 11 + 55 of them.
  std::string boundary = "badboundary" + std::string(55, 'z');
  EXPECT_NE(messages[3].find("\r\n boundary=\"" + boundary + "\"\r\n"), std::string::npos);
  EXPECT_NE(messages[3].find("\r\n--" + boundary + "--\r\n"), std::string::npos);
}

TEST(MimeMessage, DatesInUtc) {
  // The epoch, a leap day in a century year, and a moment past the range of a signed 32-bit count.
  const std::pair<std::time_t, const char*> cases[] = {
      {0, "Thu, 01 Jan 1970 00:00:00 +0000"},
      {951825845, "Tue, 29 Feb 2000 12:04:05 +0000"},
      {4102444799, "Thu, 31 Dec 2099 23:59:59 +0000"},
  };
  for (const auto& [when, text] : cases) EXPECT_EQ(MimeMessage::date(when), text);
}

}  // namespace
