/*
 * Checks how the server reads text that reaches it from outside: addresses, sender names, card
 * numbers, language codes, query strings and the payload of reading links. The tests feed lists of
 * accepted and refused inputs to static functions and print the input when an answer differs. No
 * server runs and the tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include "platform/base/Base64.h"
#include "server/QueryString.h"
#include "server/ReadingLink.h"
#include "server/Validation.h"

using server::QueryString;
using server::ReadingLink;
using server::Validation;

namespace {

TEST(ValidationTest, EmailAddressesWithinTheSmtpLimits) {
  const std::string local64(64, 'a');
  const std::string label63(63, 'b');
  // 64 + 1 + 63 + 1 + 63 + 1 + 61 = 254 octets: the longest path a relay takes.
  const std::string longest = local64 + "@" + label63 + "." + label63 + "." + std::string(61, 'c');
  // The long entries sit on a limit or one octet beyond it. `longest` plus "c" has 255 octets
  // while its last label has 62, still within 63, so only the limit on the whole address can
  // refuse it. The last entry states its length of 19 because a plain literal would stop at the
  // NUL and test "rea".
  struct Case {
    std::string address;
    bool valid;
  } cases[] = {
      {"reader@example.com", true},
      {"a&b=c@example.com", true},  // both are allowed in a local part
      {"first.last+tag@mail.example.org", true},
      {"o'neil@example.ie", true},
      {longest, true},
      {longest + "c", false},
      {local64 + "@example.com", true},
      {local64 + "a@example.com", false},
      {"x@" + label63 + ".com", true},
      {"x@" + label63 + "b.com", false},
      {"reader@example.com\r\nBcc: all@example.com", false},
      {"reader@example.com\n", false},
      {"\rreader@example.com", false},
      {"reader @example.com", false},
      {"reader@exa mple.com", false},
      {"", false},
      {"@example.com", false},
      {"reader@", false},
      {"reader", false},
      {".reader@example.com", false},
      {"reader.@example.com", false},
      {"re..ader@example.com", false},
      {"reader@-example.com", false},
      {"reader@example..com", false},
      {"reader@example.com.", false},
      {"\"quoted\"@example.com", false},
      {"r\xc3\xa9@example.com", false},
      {"reader@example.com>", false},
      {"<reader@example.com>", false},
      {"reader@exa_mple.com", false},
      {std::string("rea\0der@example.com", 19), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Validation::isEmailAddress(c.address), c.valid) << c.address;
}

TEST(ValidationTest, SenderNamesAreOneLineOfUtf8) {
  // 64 letters pass and 65 do not. The entry with 32 NULs is 64 bytes long as well, so it is the
  // NULs that refuse it and not its length.
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"Ann", true},
      {"Ann & Bo = friends", true},
      {"Am\xc3\xa9lie", true},
      {"\xe5\xa4\xaa\xe9\x83\x8e", true},
      {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
      {std::string(32, 'x') + std::string(32, '\0'), false},
      {"Ann\r\nBcc: all@example.com", false},
      {"Ann\n", false},
      {"Ann\tBo", false},
      {"   ", false},
      {"\xc3", false},          // cut short
      {"\xc0\xaf", false},      // overlong "/"
      {"\xed\xa0\x80", false},  // a surrogate
      {"\xe2\x80\xa8", false},  // line separator
      {"\xc2\x85", false},      // next line
  };
  for (const auto& c : cases) EXPECT_EQ(Validation::isSenderName(c.name), c.valid) << c.name;
}

TEST(ValidationTest, CardNumbersLanguagesAndTypes) {
  // A card is 1 to 44 with an optional minus sign, and zero is no card.
  EXPECT_EQ(Validation::parseCardNumber("12"), 12);
  EXPECT_EQ(Validation::parseCardNumber("-7"), -7);
  EXPECT_EQ(Validation::parseCardNumber("1"), 1);
  EXPECT_EQ(Validation::parseCardNumber("44"), 44);
  EXPECT_EQ(Validation::parseCardNumber("-44"), -44);
  // Each number has one accepted spelling, so "05" and "+5" are refused although they would read
  // as 5. The twelve nines do not fit a 32-bit int and must be refused, not wrapped into some
  // other number.
  for (const char* bad : {"0", "-0", "45", "-45", "05", "+5", " 5", "5 ", "", "-", "--5", "1e1",
                          "0x1", "999999999999", "4\n"})
    EXPECT_FALSE(Validation::parseCardNumber(bad)) << bad;

  for (const char* good : {"en", "fr", "pt-BR", "zh_Hant", "fil", "en-US-x"})
    EXPECT_TRUE(Validation::isLanguageCode(good)) << good;
  // "en-abcdefghi" has nine letters after the hyphen, one more than a language tag allows in a
  // part. "../fr" and "fr.xml" would change the meaning of a file name built from the code.
  for (const char* bad : {"", "e", "engl", "en-", "en--US", "e n", "en\r\n", "<b>", "en-abcdefghi",
                          "../fr", "fr.xml"})
    EXPECT_FALSE(Validation::isLanguageCode(bad)) << bad;

  EXPECT_EQ(Validation::parseSmallNumber("2", 2), 2);
  // "02" is refused although its value equals the accepted "2".
  for (const char* bad : {"02", "-2", "2.0", "123", ""})
    EXPECT_FALSE(Validation::parseSmallNumber(bad, 2)) << bad;
}

TEST(ValidationTest, QueryItemsAreDecodedInTheirOrder) {
  // Items are split before they are decoded, so the escaped "&" and "=" stay inside the address.
  // In "Ann+%2B+Bo%20X" a bare plus is a space and %2B is a plus. The two "&" at the end add no
  // items.
  auto items = QueryString::parse(
      "card1=12&card2=-5&type=2&lang=en&email=a%26b%3Dc%40example.com&from=Ann+%2B+Bo%20X&&");
  ASSERT_TRUE(items);
  QueryString::Items expected = {{"card1", "12"},
                                 {"card2", "-5"},
                                 {"type", "2"},
                                 {"lang", "en"},
                                 {"email", "a&b=c@example.com"},
                                 {"from", "Ann + Bo X"}};
  EXPECT_EQ(*items, expected);
  // An empty query is a valid list of no items, and "a=" is a valid empty value.
  EXPECT_EQ(QueryString::parse("")->size(), 0u);
  EXPECT_EQ(QueryString::parse("a=")->front().second, "");
  // One bad item refuses the whole query: "a=1&b" gives nothing, not even its first pair.
  for (const char* bad : {"a=%", "a=%4", "a=%G1", "a", "=1", "a=1&b", "a=%00"})
    EXPECT_FALSE(QueryString::parse(bad)) << bad;

  // In a path a plus stays a plus, unlike in a query.
  EXPECT_EQ(QueryString::decodePath("/a+b%2Fc"), "/a+b/c");
  EXPECT_EQ(QueryString::encode({{"result", "1"}, {"reason", "a b&c"}}),
            "result=1&reason=a%20b%26c");
}

TEST(ValidationTest, ReadingLinksNameACardAndALanguage) {
  auto encode = [](const std::string& text) { return platform::Base64::encode(text); };
  struct Case {
    std::string payload;
    // Zero can stand for a refusal because it is not a card number.
    int card;  // 0: refused
    std::string language;
  } cases[] = {
      {encode("12,/soltarin,true,en"), 12, "en"},
      {encode("-7,/soltarin,true,fr"), -7, "fr"},
      {"MTIsL3NvbHRhcmluLHRydWUsZW4%3D", 12, "en"},  // "=" escaped by a page on the way
      {"MTIsL3NvbHRhcmluLHRydWUsZW4", 12, "en"},     // padding dropped on the way
      {encode("44,/soltarin,true,pt-BR"), 44, "pt-BR"},
      {encode("45,/soltarin,true,en"), 0, ""},
      {encode("0,/soltarin,true,en"), 0, ""},
      {encode("12,/other,true,en"), 0, ""},
      {encode("12,/soltarin,true,<script>"), 0, ""},
      {encode("12,/soltarin,true"), 0, ""},
      {encode("12,/soltarin,true,en,extra"), 0, ""},
      {"+/+/", 0, ""},
      {"a/b/c+d=", 0, ""},
      {"%", 0, ""},
      {"", 0, ""},
      {std::string(300, 'A'), 0, ""},
  };
  for (const auto& c : cases) {
    auto link = ReadingLink::parse(c.payload);
    EXPECT_EQ(link ? link->card : 0, c.card) << c.payload;
    if (link) {
      EXPECT_EQ(link->language, c.language) << c.payload;
    }
  }
  EXPECT_EQ(ReadingLink::path(12, "en"),
            "apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=");
  // The part before the payload is "apps/", "readingsurl/" and "readingdata", 5 + 12 + 11 = 28
  // characters, so substr(28) leaves just what parse() takes.
  EXPECT_EQ(ReadingLink::parse(ReadingLink::path(-7, "fr").substr(28))->card, -7);
}

}  // namespace
