#include <png.h>

#include <algorithm>
#include <set>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "TestClient.h"
#include "server/HtmlText.h"

namespace {

// The server as a process of its own, its e-mails to a real SMTP server on 127.0.0.1.
class EndToEndTest : public ServerTest {
 protected:
  // Messages the sink has kept. Its N.rcpt is written before it accepts message N, and the
  // script replies only once the relay has accepted, so no wait is needed.
  size_t messagesKept() {
    size_t found = 0;
    for (auto& entry : std::filesystem::directory_iterator(mailbox.path()))
      if (entry.path().extension() == ".rcpt") ++found;
    return found;
  }

  TempDir mailbox;
  TempDir outbox;
};

const std::string kReading =
    "/apps/soltarin/sendreading.php?card1=12&card2=-5&card3=30&type=2&lang=en";

TEST_F(EndToEndTest, AReadingIsMailedThroughARealSmtpServerOnce) {
  ChildProcess sink(
      {systemPython(), SOLTARIN_SOURCE_DIR "/tests/server/smtp_sink.py", mailbox.path()});
  auto sinkLine = sink.waitForLine("listening on ", std::chrono::seconds(20));
  ASSERT_TRUE(sinkLine) << "the SMTP sink did not start (python3-aiosmtpd missing?)";
  const std::string relay = "smtp://127.0.0.1:" + sinkLine->substr(13);

  ServerProcess server(site.path(), outbox.path(),
                       {"--smtp", relay, "--mail-from", "readings@soltarin.test"});
  ASSERT_TRUE(server.ready());

  // As the application sends it: the query items in order, the topic as the body.
  auto reply = TestClient::request(
      server.port(), "POST", kReading + "&email=reader%2Bcards%40example.com&from=Ann%20%26%20Bo",
      "<b>Love</b> & work", "Content-type: application/octet-stream\r\n");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "result=1");
  // An address with CR LF never reaches the relay.
  auto refused = TestClient::request(
      server.port(), "POST",
      kReading + "&email=reader%40example.com%0D%0ARCPT%20TO%3A%3Cother%40example.com%3E", "",
      "Content-type: application/octet-stream\r\n");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "result=0&reason=email");

  ASSERT_EQ(messagesKept(), 1u);
  std::ifstream rcpt(mailbox.file("1.rcpt"));
  std::string recipients((std::istreambuf_iterator<char>(rcpt)), {});
  EXPECT_EQ(recipients, "reader+cards@example.com\n");
  std::string html = mailbox.read("1.html");
  for (int card : {12, 5, 30})
    EXPECT_NE(html.find(server::HtmlText::escape(deck().card(card)->title)), std::string::npos)
        << card;
  EXPECT_NE(html.find("&lt;b&gt;Love&lt;/b&gt; &amp; work"), std::string::npos);
  EXPECT_EQ(html.find("<b>Love</b>"), std::string::npos);
  EXPECT_NE(mailbox.read("1.eml").find("Subject: An oracle card reading from Ann & Bo"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(outbox.path()));

  EXPECT_EQ(server.stop(), 0);
  EXPECT_TRUE(server.process().waitForLine("stopped", std::chrono::seconds(5)));
  sink.terminate();
  EXPECT_TRUE(sink.wait(std::chrono::seconds(20)));
}

TEST_F(EndToEndTest, WithoutARelayTheMessageLandsInTheOutbox) {
  ServerProcess server(site.path(), outbox.file("mail"));
  ASSERT_TRUE(server.ready());
  auto reply =
      TestClient::request(server.port(), "POST", kReading + "&email=r%40example.com", "Topic");
  EXPECT_EQ(reply.body, "result=1");
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(outbox.file("mail")))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".eml");
  std::ifstream in(files[0], std::ios::binary);
  std::string message((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(message.find("\r\nTo: <r@example.com>\r\n"), std::string::npos);
  EXPECT_NE(mailPart(message, "text/html").find("Topic: <i>Topic</i>"), std::string::npos);
  EXPECT_EQ(server.stop(), 0);
}

TEST_F(EndToEndTest, BadCommandLinesAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--root", site.path()}, "--outbox is needed"},
      {{"--root", site.path(), "--outbox", outbox.path(), "--smtp",
        "smtp://user:secret@relay.example"},
       "--smtp takes no user or password"},
      {{"--root", site.path(), "--outbox", outbox.path(), "--port", "70000"}, "--port takes"},
      {{"--root", site.path(), "--outbox", outbox.path(), "--bogus", "1"}, "unknown option"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {SOLTARIN_BINARY_DIR "/soltarin-server"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ChildProcess run([&] {
      std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"};
      shell.insert(shell.end(), arguments.begin(), arguments.end());
      return shell;
    }());
    EXPECT_EQ(run.wait(std::chrono::seconds(20)), 2) << c.message;
    auto line = run.waitForLine("soltarin-server: ", std::chrono::seconds(5));
    ASSERT_TRUE(line) << c.message;
    EXPECT_NE(line->find(c.message), std::string::npos) << *line;
    EXPECT_EQ(line->find("secret"), std::string::npos);
  }
}

// Width and height of a PNG file, and the number of distinct colours on its top half.
struct PngSummary {
  unsigned width = 0, height = 0;
  size_t colours = 0;
};

PngSummary summarise(const std::string& path) {
  PngSummary summary;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return summary;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return summary;
  summary.width = image.width;
  summary.height = image.height;
  std::set<unsigned> seen;
  for (size_t i = 0; i + 2 < pixels.size() / 2; i += 3)
    seen.insert(unsigned(pixels[i]) << 16 | unsigned(pixels[i + 1]) << 8 | pixels[i + 2]);
  summary.colours = seen.size();
  return summary;
}

TEST_F(EndToEndTest, ASharedLinksPageShowsTheCardInHeadlessChromium) {
  ServerProcess server(site.path(), outbox.path(), {"--access-log"});
  ASSERT_TRUE(server.ready());
  // The link of card 12 in English, as the application builds it.
  const std::string page = server.url("/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=");
  const std::string shot = SOLTARIN_BINARY_DIR "/tests/server-reading-page.png";
  std::filesystem::remove(shot);
  TempDir profile;
  std::vector<std::string> arguments = {"chromium",
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--disable-dev-shm-usage",
                                        "--hide-scrollbars",
                                        "--user-data-dir=" + profile.path(),
                                        "--window-size=412,915",
                                        "--screenshot=" + shot,
                                        page};
  if (runningAsRoot()) arguments.insert(arguments.begin() + 1, "--no-sandbox");
  // Its complaints about the missing desktop bus go to a file beside the screenshot.
  ChildProcess chromium(arguments, {}, SOLTARIN_BINARY_DIR "/tests/server-chromium.log");
  ASSERT_TRUE(chromium.started()) << "chromium is not installed";
  EXPECT_EQ(chromium.wait(std::chrono::seconds(90)), 0);

  // The page and the card's picture were both served.
  auto log = server.process().lines();
  auto served = [&](const std::string& request) {
    return std::find_if(log.begin(), log.end(), [&](const std::string& line) {
             return line.find(" 127.0.0.1 " + request + " ") != std::string::npos;
           }) != log.end();
  };
  EXPECT_TRUE(served("GET /apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4= 200"));
  EXPECT_TRUE(served("GET /pictures/Card-12.jpg 200"));
  // A phone-sized picture with the card's art in it, not a blank or an error page.
  PngSummary png = summarise(shot);
  EXPECT_EQ(png.width, 412u);
  EXPECT_EQ(png.height, 915u);
  EXPECT_GT(png.colours, 2000u);
  EXPECT_EQ(server.stop(), 0);
}

}  // namespace
