#include <thread>

#include "ServerFixture.h"
#include "TestClient.h"
#include "server/HttpServer.h"
#include "server/ServerMetrics.h"

namespace {

// The handler behind a real listening socket on 127.0.0.1, with short timeouts.
class HttpServerTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    limits.requestTimeout = std::chrono::milliseconds(300);
    setup.metrics = &metrics;
  }
  int start() {
    _server = std::make_unique<server::HttpServer>(limits);
    std::string error;
    EXPECT_TRUE(_server->listen("127.0.0.1", 0, &error)) << error;
    _server->setMetrics(&metrics);
    _server->start(handler(), 2);
    return _server->port();
  }
  void TearDown() override {
    if (_server) {
      _server->stop();
      _server->join();
    }
    ServerTest::TearDown();
    _server.reset();
  }

  server::ServerLimits limits;
  server::ServerMetrics metrics;

 private:
  std::unique_ptr<server::HttpServer> _server;
};

std::string raw(int port, const std::string& bytes) {
  TestClient client(port);
  client.send(bytes);
  std::string received;
  client.waitClosed(std::chrono::seconds(10), &received);
  return received.substr(0, received.find("\r\n"));
}

TEST_F(HttpServerTest, MalformedAndOversizedRequestsGetA4xxAndTheServerGoesOn) {
  int port = start();
  struct Case {
    std::string bytes;
    std::string statusLine;
  } cases[] = {
      {"GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET /more-apps/ HTTP/9.9\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET /a b HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/1.1\r\nBad Header\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"POST /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"POST /apps/soltarin/sendreading.php HTTP/1.1\r\nHost: x\r\nContent-Length: 20000\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large"},
      {"GET /dlc/message_decks_desktop_en.xml HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 200 OK"},
  };
  for (const auto& c : cases) EXPECT_EQ(raw(port, c.bytes), c.statusLine) << c.bytes.substr(0, 60);
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/message_decks_desktop_en.xml").status, 200);
}

TEST_F(HttpServerTest, ConnectionsAreKeptAliveAndHeadHasNoBody) {
  int port = start();
  TestClient client(port);
  const std::string file = "/dlc/message_decks_desktop_en.xml";
  ASSERT_TRUE(client.send("GET " + file + " HTTP/1.1\r\nHost: x\r\n\r\nHEAD " + file +
                          " HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto first = client.read();
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "<Message><Date>1</Date></Message>");
  EXPECT_EQ(first.headers["x-content-type-options"], "nosniff");
  auto head = client.read(true);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.headers["content-length"], std::to_string(first.body.size()));
  // Nothing follows the HEAD reply's headers: the next reply starts right after them.
  ASSERT_TRUE(client.send("GET /pictures/Card-99.jpg HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(client.read().status, 404);
}

TEST_F(HttpServerTest, ABodyAwaitingLeaveIsAskedFor) {
  int port = start();
  TestClient client(port);
  std::string topic;
  for (int i = 0; i < 1000; ++i) topic += "\xc3\xa9";  // 1000 characters in 2000 bytes
  ASSERT_TRUE(client.send(
      "POST /apps/soltarin/sendreading.php?card1=12&type=1&lang=en&email=r%40example.com "
      "HTTP/1.1\r\nHost: x\r\nContent-type: application/octet-stream\r\nExpect: 100-continue\r\n"
      "Content-Length: 2000\r\n\r\n"));
  // The interim reply comes before any byte of the body is sent.
  EXPECT_TRUE(client.waitFor("HTTP/1.1 100 Continue\r\n\r\n"));
  ASSERT_TRUE(client.send(topic));
  auto r = client.read();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "result=1");
  ASSERT_EQ(delivery->sent().size(), 1u);
}

TEST_F(HttpServerTest, ATricklingClientIsCutOffWhileOthersAreServed) {
  int port = start();
  TestClient slow(port);
  ASSERT_TRUE(slow.send("GET /more-apps/ HTTP/1.1\r\nHo"));
  // Another client is answered while the first one holds its connection open.
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/message_decks_desktop_en.xml").status, 200);
  // The whole request had 300 ms; the connection goes without a reply.
  std::string received;
  EXPECT_TRUE(slow.waitClosed(std::chrono::seconds(10), &received));
  EXPECT_EQ(received, "");
  // An idle connection between requests is closed the same way.
  TestClient idle(port);
  ASSERT_TRUE(idle.send("GET /pictures/Card-99.jpg HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(idle.read().status, 404);
  EXPECT_TRUE(idle.waitClosed(std::chrono::seconds(10)));
}

TEST_F(HttpServerTest, ConnectionsPastTheBoundAreClosed) {
  limits.maxConnections = 1;
  int port = start();
  TestClient first(port);
  ASSERT_TRUE(first.send("GET /dlc/message_decks_desktop_en.xml HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(first.read().status, 200);  // the first connection is in
  TestClient second(port);
  EXPECT_TRUE(second.waitClosed(std::chrono::seconds(10)));
  EXPECT_EQ(
      first.send("GET /pictures/Card-99.jpg HTTP/1.1\r\nHost: x\r\n\r\n") ? first.read().status : 0,
      404);
}

TEST_F(HttpServerTest, ABodyFramedByAnyCodingButChunkedIsRefusedAndNeverRunAsARequest) {
  int port = start();
  // Each body is a whole second request: read as one, it would be answered too.
  const std::string smuggled = "GET /more-apps/ HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string post = "POST /apps/soltarin/sendreading.php?card1=12&type=1 HTTP/1.1\r\n"
                           "Host: x\r\n";
  for (const std::string& framing :
       {std::string("Transfer-Encoding: gzip, chunked2\r\n"), std::string("Transfer-Encoding: xchunked\r\n"),
        std::string("Transfer-Encoding: gzip\r\n"), std::string("Transfer-Encoding: identity\r\n"),
        std::string("Transfer-Encoding: gzip, chunked\r\n"),
        std::string("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n"),
        std::string("Transfer-Encoding: chunked\r\nContent-Length: 3\r\n")}) {
    TestClient client(port);
    ASSERT_TRUE(client.send(post + framing + "\r\n" + smuggled));
    std::string received;
    EXPECT_TRUE(client.waitClosed(std::chrono::seconds(10), &received)) << framing;
    EXPECT_EQ(received.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << framing;
    EXPECT_EQ(received.find("HTTP/1.1", 1), std::string::npos) << framing << received;
  }
  TestClient old(port);
  ASSERT_TRUE(old.send("POST /apps/soltarin/sendreading.php?card1=12&type=1 HTTP/1.0\r\n"
                       "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"));
  std::string received;
  EXPECT_TRUE(old.waitClosed(std::chrono::seconds(10), &received));
  EXPECT_EQ(received.substr(0, received.find("\r\n")), "HTTP/1.0 400 Bad Request");
  // Chunked alone is read as it should be.
  TestClient chunked(port);
  ASSERT_TRUE(chunked.send(post + "Transfer-Encoding: Chunked\r\n\r\n4\r\nLove\r\n0\r\n\r\n"));
  auto reply = chunked.read();
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(reply.body.find("Love"), std::string::npos);
}

TEST_F(HttpServerTest, OneClientHoldsAtMostItsShareOfConnections) {
  limits.connectionsPerClient = 2;
  int port = start();
  const std::string get = "GET /dlc/message_decks_desktop_en.xml HTTP/1.1\r\nHost: x\r\n\r\n";
  auto first = std::make_unique<TestClient>(port);
  TestClient second(port);
  ASSERT_TRUE(first->send(get) && second.send(get));
  EXPECT_EQ(first->read().status, 200);
  EXPECT_EQ(second.read().status, 200);
  TestClient third(port);
  EXPECT_TRUE(third.waitClosed(std::chrono::seconds(10)));
  // Once one of them goes, the client may connect again (as soon as the server has seen it go).
  first.reset();
  int status = 0;
  for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
    TestClient again(port, std::chrono::milliseconds(100));
    status = again.send(get) ? again.read().status : 0;
  }
  EXPECT_EQ(status, 200);
}

TEST_F(HttpServerTest, TheProxyInFrontIsNotCappedAsOneClient) {
  limits.connectionsPerClient = 1;
  limits.trustedProxies = {"127.0.0.1"};
  int port = start();
  TestClient first(port), second(port);
  const std::string get = "GET /dlc/message_decks_desktop_en.xml HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_TRUE(first.send(get) && second.send(get));
  EXPECT_EQ(first.read().status, 200);
  EXPECT_EQ(second.read().status, 200);
}

TEST_F(HttpServerTest, HealthAndMetricsDescribeTheInstance) {
  setup.version = "9.8.7";
  int port = start();
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/message_decks_desktop_en.xml").status, 200);
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/none.xml").status, 404);
  EXPECT_EQ(TestClient::request(port, "POST",
                                "/apps/soltarin/sendreading.php?card1=12&type=1&email=r%40example.com")
                .status,
            200);
  // The e-mail leaves the delivery queue a moment after its reply is written.
  auto health = TestClient::request(port, "GET", "/healthz");
  for (int i = 0; i < 200 && health.body.find("\"deliveriesQueued\":0") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    health = TestClient::request(port, "GET", "/healthz");
  }
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.headers["content-type"], "application/json");
  EXPECT_NE(health.body.find("\"status\":\"ok\""), std::string::npos) << health.body;
  EXPECT_NE(health.body.find("\"version\":\"9.8.7\""), std::string::npos);
  EXPECT_NE(health.body.find("\"uptimeSeconds\":"), std::string::npos);
  EXPECT_NE(health.body.find("\"deliveriesQueued\":0"), std::string::npos);
  EXPECT_NE(health.body.find("\"limitStore\":\"process\",\"limitStoreReachable\":true"),
            std::string::npos);

  // A request counts itself once its reply is written, a moment after the client has read it.
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text = TestClient::request(port, "GET", "/metrics").body;
    if (text.find("soltarin_requests_total{route=\"healthz\",status=\"200\"} 1\n") !=
        std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (const char* line :
       {"soltarin_requests_total{route=\"file\",status=\"200\"} 1\n",
        "soltarin_requests_total{route=\"file\",status=\"404\"} 1\n",
        "soltarin_requests_total{route=\"email_script\",status=\"200\"} 1\n",
        "soltarin_requests_total{route=\"healthz\",status=\"200\"} 1\n",
        "soltarin_request_duration_seconds_bucket{route=\"file\",le=\"+Inf\"} 2\n",
        "soltarin_request_duration_seconds_count{route=\"file\"} 2\n",
        "soltarin_emails_total{outcome=\"sent\"} 1\n", "soltarin_emails_total{outcome=\"failed\"} 0\n",
        "# TYPE soltarin_request_duration_seconds histogram\n", "soltarin_deliveries_queued 0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // The path itself is never a label: a scan of made-up paths adds no series.
  EXPECT_EQ(text.find("none.xml"), std::string::npos);
}

}  // namespace
