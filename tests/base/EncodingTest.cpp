/*
 * Fixes the exact output of the Base64, percent, UTF-8 and HTML helpers and what they do with
 * malformed input. Broken Base64 or percent escapes decode to nullopt as a whole, while UTF-8
 * decoding goes on and puts U+FFFD where the bad bytes were. Literal pairs pin the format, and
 * round trips check that encoder and decoder agree.
 */
#include <gtest/gtest.h>

#include "platform/base/Base64.h"
#include "platform/base/HtmlEscape.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/Utf8.h"

using namespace platform;

TEST(Base64, Rfc4648Vectors) {
  // Lengths 0 to 6 cover each remainder modulo 3, hence two, one and no padding characters.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::encode(plain), encoded) << plain;
    EXPECT_EQ(Base64::decode(encoded), plain) << encoded;
  }
}

TEST(Base64, AllByteValuesAndBothHighCharacters) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
  // In groups of six bits these three bytes are 62, 63, 62, 63, the two values written as + and /.
  EXPECT_EQ(Base64::encode("\xFB\xFF\xBF"), "+/+/");
  EXPECT_EQ(Base64::encode("card1=-12&card2=3"), "Y2FyZDE9LTEyJmNhcmQyPTM=");
}

TEST(Base64, MalformedTextDecodesToNothing) {
  // In order: padding missing, too short, too long, a foreign character, data after the padding,
  // padding inside a group, a trailing newline.
  for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9v\n"})
    EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
}

TEST(PercentEncoding, QueryValues) {
  // A space becomes %20, not +, and multi-byte characters are escaped byte by byte. The explicit
  // length keeps the NUL in the string.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b", "a%20b"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
      {"%", "%25"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"\xE2\x82\xAC", "%E2%82%AC"},
      {"\xF0\x9F\x83\x8F", "%F0%9F%83%8F"},
      {std::string("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (auto& [plain, encoded] : cases) EXPECT_EQ(PercentEncoding::encodeQueryValue(plain), encoded);
}

TEST(PercentEncoding, QueryValuesDecodeBackAndBrokenEscapesGiveNothing) {
  // Decoding is wider than encoding: + also means a space, and lower-case hex digits are accepted.
  const std::pair<std::string, std::string> cases[] = {
      {"result=1", "result=1"},      {"a+b", "a b"},
      {"a%2Bb%3dc%26d", "a+b=c&d"},  {"caf%C3%A9", "caf\xC3\xA9"},
      {"%00", std::string("\0", 1)}, {"", ""},
  };
  for (auto& [encoded, plain] : cases)
    EXPECT_EQ(PercentEncoding::decodeQueryValue(encoded), plain) << encoded;
  // In "%%41" the second percent sign stands where a hex digit must be, so the whole value is
  // refused.
  for (const char* broken : {"%", "%4", "a%G1", "%%41", "100%"})
    EXPECT_EQ(PercentEncoding::decodeQueryValue(broken), std::nullopt) << broken;
  // Whatever the encoder writes comes back as it was.
  const std::string sample = "a+b c=d&e/f\xE2\x82\xAC%";
  EXPECT_EQ(PercentEncoding::decodeQueryValue(PercentEncoding::encodeQueryValue(sample)), sample);
}

TEST(Utf8, EncodesAndDecodesEveryLengthAndReplacesWhatIsMalformed) {
  // One character each of one, two, three and four bytes: ten bytes in all, but a length of 4
  // because code points are counted.
  const std::u32string text = U"a\u00e9\u20ac\U0001F60A";
  const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x8A";
  EXPECT_EQ(platform::Utf8::encode(text), bytes);
  EXPECT_EQ(platform::Utf8::decode(bytes), text);
  EXPECT_TRUE(platform::Utf8::isValid(bytes));
  EXPECT_EQ(platform::Utf8::length(bytes), 4u);
  // Each malformed byte is one replacement: a lone continuation, an overlong slash, a
  // surrogate, a cut sequence at the end.
  const struct {
    std::string bytes;
    std::u32string decoded;
  } malformed[] = {
      {"\x80x", U"\uFFFDx"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"ok\xE2\x82", U"ok\uFFFD\uFFFD"},
      {"\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& m : malformed) {
    EXPECT_EQ(platform::Utf8::decode(m.bytes), m.decoded) << m.bytes;
    EXPECT_FALSE(platform::Utf8::isValid(m.bytes)) << m.bytes;
  }
  // What cannot be encoded is written as a replacement, never as a surrogate's bytes.
  EXPECT_EQ(platform::Utf8::encode(std::u32string{char32_t(0xD800), char32_t(0x110000)}),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(HtmlEscape, TheFiveCharactersThatMatterAndNothingElse) {
  // The two bytes of the accented letter pass through untouched.
  EXPECT_EQ(platform::HtmlEscape::escape("<b>\"Tom\" & 'Jo'</b> \xC3\xA9"),
            "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jo&#39;&lt;/b&gt; \xC3\xA9");
}
