#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProcess.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "TestClient.h"

namespace {

const std::string kSend =
    "/apps/soltarin/sendreading.php?card1=12&card2=-5&card3=30&type=2&lang=en&email=r%40example.com";
const std::string kFile = "/dlc/message_decks_desktop_en.xml";

// The server as a process of its own in front of an SMTP server that may be slow.
class DeliveryTest : public ServerTest {
 protected:
  // Starts the sink; its address for --smtp.
  std::string startRelay(double delaySeconds) {
    sink = std::make_unique<ChildProcess>(
        std::vector<std::string>{systemPython(), SOLTARIN_SOURCE_DIR "/tests/server/smtp_sink.py",
                                 mailbox.path(), std::to_string(delaySeconds)});
    auto line = sink->waitForLine("listening on ", std::chrono::seconds(20));
    return line ? "smtp://127.0.0.1:" + line->substr(13) : "";
  }
  size_t messagesKept() {
    size_t found = 0;
    for (auto& entry : std::filesystem::directory_iterator(mailbox.path()))
      if (entry.path().extension() == ".rcpt") ++found;
    return found;
  }
  void TearDown() override {
    if (sink) {
      sink->terminate();
      sink->wait(std::chrono::seconds(20));
    }
    ServerTest::TearDown();
  }

  TempDir mailbox, outbox;
  std::unique_ptr<ChildProcess> sink;
};

TEST_F(DeliveryTest, ARelaySlowerThanTheReadersDeadlineGetsNothingAndTheReaderIsToldAtOnce) {
  const std::string relay = startRelay(5);
  ASSERT_FALSE(relay.empty()) << "the SMTP sink did not start (python3-aiosmtpd missing?)";
  ServerProcess server(site.path(), outbox.path(), {"--smtp", relay, "--delivery-timeout", "1"});
  ASSERT_TRUE(server.ready());
  const auto asked = std::chrono::steady_clock::now();
  auto reply = TestClient::request(server.port(), "POST", kSend, "topic");
  // Answered at the deadline, well before the relay would have taken the message.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(4500));
  EXPECT_EQ(reply.status, 504);
  EXPECT_EQ(reply.body, "result=0&reason=timeout");
  EXPECT_TRUE(sink->waitForLine("recipient asked", std::chrono::seconds(5)));
  // Past the relay's own delay the connection is long gone: no message.
  std::this_thread::sleep_until(asked + std::chrono::milliseconds(5500));
  EXPECT_EQ(messagesKept(), 0u);
  EXPECT_EQ(server.stop(), 0);
}

TEST_F(DeliveryTest, AReaderWhoHangsUpIsNotSentTheReading) {
  const std::string relay = startRelay(1.5);
  ASSERT_FALSE(relay.empty());
  ServerProcess server(site.path(), outbox.path(), {"--smtp", relay});
  ASSERT_TRUE(server.ready());
  {
    TestClient leaving(server.port());
    ASSERT_TRUE(leaving.send("POST " + kSend + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"));
    ASSERT_TRUE(sink->waitForLine("recipient asked", std::chrono::seconds(20)));
  }  // hangs up while the relay thinks
  auto staying = TestClient::request(server.port(), "POST", kSend, "topic");
  EXPECT_EQ(staying.status, 200);
  EXPECT_EQ(staying.body, "result=1");
  EXPECT_EQ(messagesKept(), 1u);
  EXPECT_EQ(server.stop(), 0);
}

TEST_F(DeliveryTest, SigtermDuringDeliveriesAnswersEveryReaderAndExitsCleanly) {
  const std::string relay = startRelay(2);
  ASSERT_FALSE(relay.empty());
  ServerProcess server(site.path(), outbox.path(), {"--smtp", relay, "--mails-per-hour", "0"});
  ASSERT_TRUE(server.ready());
  // More than the mail threads at once: some are under way, some still wait their turn.
  constexpr int kReaders = 24;
  std::vector<TestClient::Reply> replies(kReaders);
  std::vector<std::thread> readers;
  for (int i = 0; i < kReaders; ++i)
    readers.emplace_back(
        [&, i] { replies[size_t(i)] = TestClient::request(server.port(), "POST", kSend, "t"); });
  // Every request read: the deliveries waiting and under way are all of them.
  for (int i = 0; i < 250; ++i) {
    if (TestClient::request(server.port(), "GET", "/healthz").body.find(
            "\"deliveriesQueued\":" + std::to_string(kReaders) + ",") != std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  server.signal(SIGTERM);
  for (auto& t : readers) t.join();
  EXPECT_EQ(server.process().wait(std::chrono::seconds(30)), 0);
  EXPECT_TRUE(server.process().waitForLine("stopped", std::chrono::seconds(5)));
  size_t sent = 0, refused = 0;
  for (const auto& reply : replies) {
    if (reply.body == "result=1") ++sent;
    if (reply.status == 503 && reply.body == "result=0&reason=stopping") ++refused;
  }
  EXPECT_EQ(sent + refused, size_t(kReaders)) << "every reader is answered, sent or refused";
  EXPECT_GT(sent, 0u);
  ASSERT_TRUE(sink->waitForLine("recipient answered", std::chrono::seconds(5)));
  EXPECT_EQ(messagesKept(), sent) << "what was answered sent is what the relay has";
}

TEST_F(DeliveryTest, OutOfDescriptorsAFileIsBusyNeverMissing) {
  ServerProcess server(site.path(), outbox.path(), {"--connections-per-client", "1000"}, 48);
  ASSERT_TRUE(server.ready());
  // Each connection holds a descriptor; near the end of them a request is answered 503 (come
  // back), never 404 nor left without an answer.
  std::vector<std::unique_ptr<TestClient>> held;
  std::map<int, int> statuses;
  for (int i = 0; i < 80; ++i) {
    auto client = std::make_unique<TestClient>(server.port(), std::chrono::milliseconds(300));
    if (!client->send("GET " + kFile + " HTTP/1.1\r\nHost: x\r\n\r\n")) break;
    ++statuses[client->read().status];
    held.push_back(std::move(client));
  }
  EXPECT_EQ(statuses[404], 0);
  EXPECT_EQ(statuses[0], 0);
  EXPECT_GT(statuses[200], 0);
  EXPECT_GT(statuses[503], 0);
  held.clear();
  // Descriptors back: the file is served again.
  int status = 0;
  for (int i = 0; i < 100 && status != 200; ++i) {
    status = TestClient::request(server.port(), "GET", kFile).status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server.stop(), 0);
}

TEST_F(DeliveryTest, SighupReloadsTheSettingsAndReopensTheLogWithoutDroppingConnections) {
  TempDir etc;
  const std::string log = etc.file("access.log");
  etc.write("soltarin.env", "# the settings\nSOLTARIN_MAILS_PER_HOUR=1\nSOLTARIN_ACCESS_LOG_FILE=" +
                                log + "\n");
  // A write that a kill cut short, left by an instance long gone.
  outbox.write(".1700000000000000-999999999-0.eml.part", "From: half");
  ServerProcess server(site.path(), outbox.path(), {"--settings", etc.file("soltarin.env")});
  ASSERT_TRUE(server.ready());
  EXPECT_FALSE(std::filesystem::exists(outbox.file(".1700000000000000-999999999-0.eml.part")));
  EXPECT_EQ(TestClient::request(server.port(), "POST", kSend).status, 200);
  EXPECT_EQ(TestClient::request(server.port(), "POST", kSend).status, 429);

  TestClient kept(server.port());
  ASSERT_TRUE(kept.send("GET " + kFile + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(kept.read().status, 200);
  etc.write("soltarin.env", "SOLTARIN_MAILS_PER_HOUR=3\nSOLTARIN_ACCESS_LOG_FILE=" + log + "\n");
  std::filesystem::rename(log, log + ".1");  // as logrotate does
  server.signal(SIGHUP);
  ASSERT_TRUE(server.process().waitForLine("reloaded", std::chrono::seconds(10)));
  // The same connection goes on; the new limit holds for the counts kept so far.
  ASSERT_TRUE(kept.send("GET " + kFile + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(kept.read().status, 200);
  EXPECT_EQ(TestClient::request(server.port(), "POST", kSend).status, 200);
  EXPECT_EQ(TestClient::request(server.port(), "POST", kSend).status, 200);
  EXPECT_EQ(TestClient::request(server.port(), "POST", kSend).status, 429);

  // A line is written once its reply is: the last one before the reload may land on either side.
  std::string before = etc.read("access.log.1"), after = etc.read("access.log");
  EXPECT_NE(before.find(" 127.0.0.1 POST /apps/soltarin/sendreading.php 200 "), std::string::npos)
      << before;
  EXPECT_NE((before + after).find(" 127.0.0.1 POST /apps/soltarin/sendreading.php 429 "),
            std::string::npos);
  EXPECT_NE(after.find(" 127.0.0.1 GET " + kFile + " 200 "), std::string::npos) << after;
  EXPECT_EQ(after.find("example.com"), std::string::npos) << "never the query";
  EXPECT_EQ(server.stop(), 0);
}

}  // namespace
