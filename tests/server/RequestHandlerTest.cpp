/*
 * Tests the server's request handling inside the test process, without sockets, together with the
 * parts it relies on. The handler tests go through the fixture's call(), adjust the fixture's
 * settings beforehand, and read the sent messages back from a delivery double. The rate limiter
 * runs on a clock the test moves by hand, so windows of an hour pass at once. The mail queue is
 * tried with a delivery that blocks until released, which makes a full queue reproducible.
 */
#include <unistd.h>

#include "ServerFixture.h"
#include "server/ClientAddress.h"
#include "server/HtmlText.h"
#include "server/MailMessage.h"
#include "server/ReadingLink.h"

using server::HttpResponse;

namespace {

using RequestHandlerTest = ServerTest;

const std::string kScript = "/apps/soltarin/sendreading.php";
// Type 2 with its three cards and no e-mail address: as it stands it asks for the content, and
// with "&email=" added it sends.
const std::string kThree = "?card1=12&card2=5&card3=30&type=2&lang=en";

TEST_F(RequestHandlerTest, PathsAnswerWithTheirFilesAndPages) {
  // Lies beside the published folder, not in it, so a path or link that climbs out of "public"
  // would reach it.
  site.write("secret.txt", "outside");
  std::filesystem::create_directories(site.file("public/more-apps"));
  site.write("public/more-apps/index.html", "<p>apps</p>");
  site.write("public/.hidden", "no");
  std::filesystem::create_directories(site.file("public/dlc"));
  site.write("public/dlc/message_decks_ios_fr.xml", "<Message/>");
  std::filesystem::create_symlink(site.file("secret.txt"), site.file("public/dlc/link.xml"));
  // The root becomes the inner folder before the first call, which leaves secret.txt outside the
  // site.
  setup.siteRoot = site.file("public");

  // An empty contentType means that the type is not compared, as in the rows for refusals and the
  // redirect.
  struct Case {
    std::string method, target;
    int status;
    std::string contentType;
  } cases[] = {
      {"GET", "/dlc/message_decks_ios_fr.xml", 200, "application/xml"},
      {"HEAD", "/dlc/message_decks_ios_fr.xml", 200, "application/xml"},
      {"GET", "/dlc/message_decks_ios_en.xml", 404, ""},
      {"GET", "/dlc/link.xml", 404, ""},  // a link out of the folder
      {"GET", "/more-apps/", 200, "text/html; charset=utf-8"},
      {"GET", "/more-apps", 301, ""},
      {"GET", "/.hidden", 400, ""},
      {"GET", "/dlc/../../secret.txt", 400, ""},
      {"GET", "/dlc/%2e%2e/%2e%2e/secret.txt", 400, ""},
      {"GET", "/dlc/..%2f..%2fsecret.txt", 400, ""},
      {"GET", "//secret.txt", 400, ""},
      {"GET", "/dlc%00.xml", 400, ""},
      {"GET", "/pictures/Card-12.jpg", 200, "image/jpeg"},
      {"GET", "/pictures/Card-01.jpg", 200, "image/jpeg"},
      {"GET", "/pictures/Card-1.jpg", 404, ""},
      {"GET", "/pictures/Card-45.jpg", 404, ""},
      {"GET", "/pictures/../secret.txt", 404, ""},
      {"GET", "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=", 200,
       "text/html; charset=utf-8"},
      {"GET", "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=?fbclid=AbC", 200,
       "text/html; charset=utf-8"},
      {"GET", "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4%3D", 200,
       "text/html; charset=utf-8"},
      // A Base64 text's "/" is part of the payload, not a folder.
      {"GET", "/apps/readingsurl/readingdataab/cd+ef/gh==", 404, "text/html; charset=utf-8"},
      {"GET", "/apps/readingsurl/readingdata", 404, "text/html; charset=utf-8"},
      {"POST", "/dlc/message_decks_ios_fr.xml", 405, ""},
      {"PUT", "/more-apps/", 405, ""},
      {"GET", kScript + kThree, 405, ""},
      {"DELETE", kScript, 405, ""},
      {"GET", "*", 400, ""},
      {"GET", "http://elsewhere.example/", 400, ""},
  };
  for (const auto& c : cases) {
    // Names the row in the failure message, since the table shares one loop.
    SCOPED_TRACE(c.method + " " + c.target);
    HttpResponse r = call(c.method, c.target);
    EXPECT_EQ(r.status, c.status);
    if (!c.contentType.empty()) {
      EXPECT_EQ(r.contentType, c.contentType);
    }
    if (c.status == 301) {
      ASSERT_FALSE(r.headers.empty());
      EXPECT_EQ(r.headers[0].first, "Location");
      // The redirect adds the slash and stays a path on the same host.
      EXPECT_EQ(r.headers[0].second, "/more-apps/");
    }
  }
  // A file is answered by naming it in filePath, so the checks look at the path and not at a body.
  EXPECT_EQ(call("GET", "/pictures/Card-07.jpg").filePath,
            SOLTARIN_BINARY_DIR "/Assets/Card-07.jpg");
  // Compared in canonical form, because the temporary folder may itself be reached through a link.
  EXPECT_EQ(call("GET", "/dlc/message_decks_ios_fr.xml").filePath,
            std::filesystem::canonical(site.file("public/dlc/message_decks_ios_fr.xml")).string());
  // The first 28 characters, the length of "apps/readingsurl/readingdata", are cut from the
  // generated link and the rest is put behind the written path. The page must come out in the
  // link's language, here for a negative card number.
  EXPECT_NE(
      call("GET", "/apps/readingsurl/readingdata" + server::ReadingLink::path(-7, "fr").substr(28))
          .body.find("<html lang=\"fr\">"),
      std::string::npos);
}

TEST_F(RequestHandlerTest, TheScriptSendsOneEmailOrReturnsItsContent) {
  HttpResponse sent =
      call("POST", kScript + kThree + "&email=a%26b%3Dc%40example.com&from=Ann", "Love & <work>");
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, "result=1");
  auto messages = delivery->sent();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].to, "a&b=c@example.com");
  EXPECT_EQ(messages[0].from, "readings@cards.example");
  // The address is decoded before it goes into the header, with "&" and "=" as plain characters.
  EXPECT_NE(messages[0].message.find("\r\nTo: <a&b=c@example.com>\r\n"), std::string::npos);
  std::string html = mailPart(messages[0].message, "text/html");
  // The topic is the reader's own text, so it must appear escaped in the HTML part and cannot add
  // markup.
  EXPECT_NE(html.find("Love &amp; &lt;work&gt;"), std::string::npos);
  for (int card : {12, 5, 30})
    EXPECT_NE(html.find(server::HtmlText::escape(deck().card(card)->title)), std::string::npos);

  // The same query without an address returns the reading as the reply; the count below still
  // stands at one message.
  HttpResponse content = call("POST", kScript + kThree);
  EXPECT_EQ(content.status, 200);
  EXPECT_EQ(content.contentType, "text/html; charset=utf-8");
  EXPECT_NE(content.body.find(server::HtmlText::escape(deck().card(30)->title)), std::string::npos);
  EXPECT_EQ(delivery->sent().size(), 1u);

  // Refused values never reach the relay.
  for (const std::string& query :
       {kThree + "&email=r%40example.com%0D%0ABcc%3A%20all%40example.com",
        kThree + "&email=r%40example.com&from=Ann%0D%0ABcc%3A%20all%40example.com",
        std::string("?card1=12&type=2&email=r%40example.com"), std::string("?garbage")}) {
    HttpResponse refused = call("POST", kScript + query);
    EXPECT_EQ(refused.status, 400) << query;
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason open.
    EXPECT_EQ(refused.body.rfind("result=0&reason=", 0), 0u) << query;
  }
  EXPECT_EQ(delivery->sent().size(), 1u);

  // The request is valid this time, so the failure is the relay's and is answered with 502 in
  // place of a 400.
  delivery->refuse = true;
  HttpResponse failed = call("POST", kScript + kThree + "&email=r%40example.com");
  EXPECT_EQ(failed.status, 502);
  EXPECT_EQ(failed.body, "result=0&reason=delivery");
}

TEST_F(RequestHandlerTest, EmailsPerClientAreLimited) {
  // A limit of two keeps the sequence short; both settings are in place before the first call.
  mailsPerHour = 2;
  setup.trustedProxies = {"127.0.0.1"};
  const std::string target = kScript + kThree + "&email=r%40example.com";
  EXPECT_EQ(call("POST", target, "", "192.0.2.7").status, 200);
  EXPECT_EQ(call("POST", target, "", "192.0.2.7").status, 200);
  HttpResponse limited = call("POST", target, "", "192.0.2.7");
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body, "result=0&reason=limit");
  // Asking for the content sends nothing and is not counted.
  EXPECT_EQ(call("POST", kScript + kThree, "", "192.0.2.7").status, 200);
  EXPECT_EQ(call("POST", target, "", "192.0.2.8").status, 200);
  // Behind a trusted proxy the client is the one it names; anyone else's header is ignored.
  EXPECT_EQ(call("POST", target, "", "127.0.0.1", {{"x-real-ip", "198.51.100.1"}}).status, 200);
  EXPECT_EQ(call("POST", target, "", "192.0.2.7", {{"x-real-ip", "198.51.100.2"}}).status, 429);
  // Reaches the same used-up count by way of the proxy: direct and forwarded requests of one
  // client are added together.
  EXPECT_EQ(call("POST", target, "", "127.0.0.1", {{"x-real-ip", "192.0.2.7"}}).status, 429);
  EXPECT_EQ(delivery->sent().size(), 4u);
  // An IPv6 client is its /64: rotating through it gains nothing.
  EXPECT_EQ(call("POST", target, "", "2001:db8:1:2::1").status, 200);
  EXPECT_EQ(call("POST", target, "", "2001:db8:1:2:aaaa::7").status, 200);
  // The first 64 bits, 2001:db8:1:2, are the same in these three addresses, so this is the third
  // request of one client. The next address differs in the fourth group and starts afresh.
  EXPECT_EQ(call("POST", target, "", "2001:db8:1:2:bbbb::9").status, 429);
  EXPECT_EQ(call("POST", target, "", "2001:db8:1:3::1").status, 200);
  // Names spelled otherwise than plainly, or given twice, are refused whole: a proxy in front
  // counting "email" could not see them.
  for (const std::string& query :
       {kThree + "&%65mail=r%40example.com", kThree + "&email=r%40example.com&email=s%40example.com",
        kThree + "&e%6Dail=r%40example.com", kThree + "&em+ail=r%40example.com",
        std::string("?card1=1&%63ard2=2&card3=3&type=2&email=r%40example.com")}) {
    // A client not seen before, with five queries against a limit of two: each is answered 400, so
    // the query is refused before it is counted.
    HttpResponse refused = call("POST", kScript + query, "", "192.0.2.99");
    EXPECT_EQ(refused.status, 400) << query;
    EXPECT_EQ(refused.body, "result=0&reason=query") << query;
  }
  // The four from before and three from the IPv6 clients; the refused queries sent nothing.
  EXPECT_EQ(delivery->sent().size(), 7u);
}

TEST(RateLimiterTest, TheWindowSlidesAndAFullTableForgetsItsOldestClient) {
  auto now = std::chrono::steady_clock::time_point();
  // Two events an hour for each client and room for two clients. The limiter reads the time
  // through the lambda, so moving now moves its clock.
  server::RateLimiter limiter(2, std::chrono::seconds(3600), 2, [&] { return now; });
  EXPECT_TRUE(limiter.allow("a"));
  now += std::chrono::minutes(30);
  EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));
  now += std::chrono::minutes(31);  // the first event is out of the window
  // At 61 minutes only the event from minute 30 is still in the window. The refused attempt at
  // minute 30 was not recorded, or this one would be refused too.
  EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));
  // Makes the last event of "b" one second younger than that of "a", so it is clear which of the
  // two is the oldest.
  now += std::chrono::seconds(1);
  EXPECT_TRUE(limiter.allow("b"));
  // The table is full of clients inside their window: the one whose last event is the oldest
  // ("a") makes room, rather than the newcomer being refused.
  EXPECT_TRUE(limiter.allow("c"));
  EXPECT_EQ(limiter.clients(), 2u);
  // The count of "b" survived the newcomer: this is its second event, and the next one is refused.
  EXPECT_TRUE(limiter.allow("b"));
  EXPECT_FALSE(limiter.allow("b"));
  now += std::chrono::hours(2);
  EXPECT_TRUE(limiter.allow("c"));
  EXPECT_EQ(limiter.clients(), 1u);  // windows that closed are gone
  // A limit of 0 switches the limiting off.
  EXPECT_TRUE(server::RateLimiter(0, std::chrono::seconds(1)).allow("anyone"));
}

TEST(RateLimiterTest, AHundredThousandClientsLockNobodyOut) {
  auto now = std::chrono::steady_clock::time_point();
  server::RateLimiter limiter(20, std::chrono::seconds(3600), 100000, [&] { return now; });
  for (int i = 0; i < 250000; ++i) {
    // A quarter of a million steps of one millisecond are 250 seconds, well within the hour. No
    // client expires by time, so room is made only by dropping the oldest.
    now += std::chrono::milliseconds(1);
    ASSERT_TRUE(limiter.allow("client-" + std::to_string(i))) << i;
  }
  EXPECT_EQ(limiter.clients(), 100000u);
  // The most recent clients are still counted.
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(limiter.allow("client-249999"));
  // One event from the loop and nineteen more make twenty; this is the twenty-first.
  EXPECT_FALSE(limiter.allow("client-249999"));
}

TEST(ClientAddressTest, AnIpv6ClientIsItsSlash64) {
  struct Case {
    std::string address, key;
  } cases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:eeee:dddd:cccc", "2001:db8:1:2::/64"},
      {"2001:0DB8:0001:0002:0000:0000:0000:0009", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
  };
  // Different spellings of one IPv6 address, and an IPv4 address mapped into IPv6, must give the
  // same key, or a client could be counted more than once. Text that is no address is its own key.
  for (const auto& c : cases) EXPECT_EQ(server::ClientAddress::key(c.address), c.key) << c.address;
  const std::set<std::string> proxies = {"127.0.0.1"};
  // The forwarded address is used only if the peer is a listed proxy and the value is a valid
  // address; otherwise the peer itself is the client. It is returned in full, as the shortening to
  // a /64 is the work of key().
  EXPECT_EQ(server::ClientAddress::of("127.0.0.1", "2001:db8::5", proxies), "2001:db8::5");
  EXPECT_EQ(server::ClientAddress::of("192.0.2.1", "198.51.100.1", proxies), "192.0.2.1");
  EXPECT_EQ(server::ClientAddress::of("127.0.0.1", "bogus", proxies), "127.0.0.1");
}

}  // namespace

namespace {

// Holds each delivery until the test lets it go.
class GateDelivery : public server::MailDelivery {
 public:
  // Announces that a delivery has begun, then blocks until the test sets open. Waiting releases
  // the mutex, which lets the test take it to look at entered and to open the gate.
  bool deliver(const std::string&, const std::string&, const std::string&,
               const server::MailHandover&, std::string*) override {
    std::unique_lock<std::mutex> lock(mutex);
    ++entered;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
    return true;
  }
  // Guards entered and open; a change to either is made under it and followed by a notification.
  std::mutex mutex;
  std::condition_variable changed;
  // Deliveries begun, not finished: the test waits for 1 to know that the first message is in
  // progress.
  int entered = 0;
  bool open = false;
};

TEST(MailQueueTest, ABurstPastTheQueueIsRefusedAndLeftoversAreAnswered) {
  auto gate = std::make_shared<GateDelivery>();
  std::vector<bool> results;
  std::mutex resultsMutex;
  // The outcome may be reported from a thread of the queue, so the results have a mutex of their
  // own.
  auto record = [&](server::MailQueue::Outcome outcome) {
    std::lock_guard<std::mutex> lock(resultsMutex);
    results.push_back(outcome == server::MailQueue::Outcome::Delivered);
  };
  {
    // With both bounds at 1 there is room for one message being delivered and one waiting. The
    // queue lives in an inner block so that its destruction, which answers what is left, comes
    // before the results are read.
    server::MailQueue queue(gate, 1, 1);
    ASSERT_TRUE(queue.submit("f@x.example", "a@x.example", "1", {}, record));
    {
      std::unique_lock<std::mutex> lock(gate->mutex);
      // Without this wait the first message might still occupy the waiting place, and the second
      // submit would be refused in place of the third.
      ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10),
                                         [&] { return gate->entered == 1; }));
    }
    EXPECT_TRUE(queue.submit("f@x.example", "b@x.example", "2", {}, record));   // waits its turn
    EXPECT_FALSE(queue.submit("f@x.example", "c@x.example", "3", {}, record));  // past the bound
    {
      std::lock_guard<std::mutex> lock(gate->mutex);
      // Set under the mutex, so the change cannot fall between the delivery's check of open and
      // its going to sleep.
      gate->open = true;
    }
    gate->changed.notify_all();
  }
  // The first was delivered; the second was either delivered or dropped at the end, but answered.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0]);
}

}  // namespace
