/*
 * Checks how a query string and a body become a reading request. Well-formed input is compared
 * field by field, while a table of bad input gives the reason that must be reported for each row.
 * The catalogue passed to the parser comes from the shared fixture.
 */
#include "ServerFixture.h"
#include "server/ReadingRequest.h"

using server::ReadingRequest;

namespace {

using ReadingRequestTest = ServerTest;

// A valid base for type 2, which takes three cards; a card number may be negative, as the third
// shows.
const std::string kThree = "card1=12&card2=5&card3=-30&type=2&lang=en";

TEST_F(ReadingRequestTest, TheApplicationsQueriesAreTaken) {
  std::string reason;
  // The address and the sender contain encoded "&" and "=" characters. They must be decoded only
  // after the query is split, or "a&b=c" would break into parameters of its own.
  auto request =
      ReadingRequest::parse(kThree + "&email=a%26b%3Dc%40example.com&from=Ann%20%26%20Bo",
                            "Love & work", catalogue(), &reason);
  ASSERT_TRUE(request) << reason;
  EXPECT_EQ(request->type, 2);
  EXPECT_EQ(request->cards, (std::vector<int>{12, 5, -30}));
  EXPECT_EQ(request->language, "en");
  EXPECT_EQ(request->email, "a&b=c@example.com");
  EXPECT_EQ(request->from, "Ann & Bo");
  EXPECT_EQ(request->topic, "Love & work");

  // Without a sender, without a body, and the content request with neither e-mail nor sender.
  request = ReadingRequest::parse(kThree + "&email=reader%40example.com", "", catalogue());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->from, "");
  EXPECT_EQ(request->topic, "");
  request = ReadingRequest::parse("card1=7&type=1&lang=fr&app=soltarin", "", catalogue());
  ASSERT_TRUE(request);
  // A missing address is allowed and leaves the field empty, whereas "email=" with no value is
  // refused in the table below.
  EXPECT_FALSE(request->email);
  EXPECT_EQ(request->language, "fr");
  // Line breaks of any kind become "\n"; other control characters go.
  request = ReadingRequest::parse(kThree, "one\r\ntwo\rthree\x01\tfour", catalogue());
  ASSERT_TRUE(request);
  // Of the two control characters between "three" and "four" a single space remains.
  EXPECT_EQ(request->topic, "one\ntwo\nthree four");
}

TEST_F(ReadingRequestTest, EveryOffendingValueIsNamed) {
  const std::string email = "&email=reader%40example.com";
  // A query, a body and the reason expected for them; the body matters only in the topic rows.
  struct Case {
    std::string query;
    std::string body;
    const char* reason;
  } cases[] = {
      {"card1=12&type=1&email=a%0D%0A%40example.com", "", "email"},
      {"card1=12&type=1&email=reader%40example.com%0D%0ABcc%3A%20x%40example.com", "", "email"},
      {"card1=12&type=1&email=", "", "email"},
      {"card1=12&type=1&email=two%20words%40example.com", "", "email"},
      {"card1=12&type=1" + email + "&from=Ann%0ABcc", "", "from"},
      {"card1=12&type=1" + email + "&from=" + std::string(70, 'x'), "", "from"},
      {"card1=12&type=1&lang=e%20n", "", "lang"},
      {"card1=12&type=1&lang=", "", "lang"},
      {"card1=12", "", "type"},
      {"card1=12&type=5", "", "type"},
      {"card1=12&type=02", "", "type"},
      {"card1=12&type=-1", "", "type"},
      {"card1=12&card2=5&type=1", "", "cards"},
      {"card1=12&card2=5&type=2", "", "cards"},
      {"card1=12&card2=5&card4=6&type=2", "", "cards"},
      {"card1=0&type=1", "", "cards"},
      {"card1=45&type=1", "", "cards"},
      {"card1=05&type=1", "", "cards"},
      {"card1=%2B5&type=1", "", "cards"},
      {"card1=twelve&type=1", "", "cards"},
      {"type=1", "", "cards"},
      {"card1=12&card1=13&type=1", "", "query"},
      {"card1=12&type=1&type=1", "", "query"},
      {"card1=12&type=1&lang=%zz", "", "query"},
      {"card1=12&type=1&app=other", "", "app"},
      {"card1=12&type=1", "\xff\xfe", "topic"},
      {"card1=12&type=1", std::string(1001, 'x'), "topic"},
  };
  // The query is printed with a failure, since the rows share these two checks.
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(ReadingRequest::parse(c.query, c.body, catalogue(), &reason)) << c.query;
    EXPECT_EQ(reason, c.reason) << c.query;
  }
  // The longest topic is taken, counted in characters.
  std::string topic;
  // Each "é" is two bytes in UTF-8, so this topic is 1000 characters but 2000 bytes. It passes
  // although 1001 plain letters, far fewer bytes, are refused above.
  for (int i = 0; i < 1000; ++i) topic += "\xc3\xa9";
  EXPECT_TRUE(ReadingRequest::parse("card1=12&type=1", topic, catalogue()));
}

}  // namespace
