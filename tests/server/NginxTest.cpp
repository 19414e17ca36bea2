#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "TestClient.h"

namespace {

// The configuration of deploy/ in front of two instances, all on 127.0.0.1.
class NginxTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    std::filesystem::create_directories(site.file("more-apps"));
    site.write("more-apps/index.html", "<p>Our apps</p>");
  }

  // Renders the site's configuration with deploy/configure-nginx and starts nginx on it.
  bool startNginx(const std::vector<int>& instances) {
    port = freePort();
    std::vector<std::string> arguments = {SOLTARIN_SOURCE_DIR "/deploy/configure-nginx",
                                          "--listen",
                                          "127.0.0.1:" + std::to_string(port),
                                          "--site",
                                          site.path(),
                                          "--pictures",
                                          SOLTARIN_BINARY_DIR "/Assets",
                                          "--mail-burst",
                                          "2"};
    for (int instance : instances) {
      arguments.push_back("--instance");
      arguments.push_back("127.0.0.1:" + std::to_string(instance));
    }
    ChildProcess configure(arguments);
    if (configure.wait(std::chrono::seconds(20)) != 0) return false;
    std::string text;
    for (const auto& line : configure.lines()) text += line + "\n";
    nginx.write("soltarin.conf", text);

    const std::string n = nginx.path();
    std::string main;
    // As root, nginx would hand the work to "nobody", who cannot read the test's folders.
    if (runningAsRoot()) main += "user root;\n";
    main += "worker_processes 2;\npid " + n + "/nginx.pid;\nerror_log " + n + "/error.log;\n";
    main += "events { worker_connections 256; }\n";
    main += "http {\n  include /etc/nginx/mime.types;\n  access_log " + n + "/access.log;\n";
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      main += std::string("  ") + temp + "_temp_path " + n + "/" + temp + ";\n";
    main += "  include " + n + "/soltarin.conf;\n}\n";
    nginx.write("nginx.conf", main);
    // nginx binds before it leaves the foreground, so the port accepts once it has exited.
    ChildProcess start({"nginx", "-p", n, "-c", n + "/nginx.conf", "-e", n + "/error.log"});
    return start.started() && start.wait(std::chrono::seconds(20)) == 0;
  }

  void TearDown() override {
    std::ifstream pidFile(nginx.file("nginx.pid"));
    pid_t pid = 0;
    if (pidFile >> pid && pid > 0) {
      // Not our child: a pidfd becomes readable when it has ended.
      int fd = int(syscall(SYS_pidfd_open, pid, 0));
      kill(pid, SIGTERM);
      if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 20000), 1) << "nginx did not stop";
        close(fd);
      }
    }
    ServerTest::TearDown();
  }

  size_t emails(const TempDir& outbox) {
    size_t n = 0;
    for (auto& entry : std::filesystem::directory_iterator(outbox.path()))
      if (entry.path().extension() == ".eml") ++n;
    return n;
  }

  TempDir nginx;
  TempDir outboxA, outboxB;
  int port = 0;
};

// An access log line: time, client, method, path, status, bytes, duration.
bool logged(ServerProcess& server, const std::string& request) {
  return server.process().waitForText(" " + request + " ", std::chrono::seconds(10)).has_value();
}

TEST_F(NginxTest, StaticFilesScriptsOnBothInstancesAndTheMailLimit) {
  const std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1", "--access-log"};
  ServerProcess a(site.path(), outboxA.path(), options);
  ServerProcess b(site.path(), outboxB.path(), options);
  ASSERT_TRUE(a.ready() && b.ready());
  ASSERT_TRUE(startNginx({a.port(), b.port()})) << nginx.read("error.log");

  // Published files and pictures come from nginx itself.
  auto message = TestClient::request(port, "GET", "/dlc/message_decks_desktop_en.xml");
  EXPECT_EQ(message.status, 200);
  EXPECT_EQ(message.body, "<Message><Date>1</Date></Message>");
  EXPECT_EQ(message.headers["content-type"], "application/xml");
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/message_decks_ios_en.xml").status, 404);
  auto picture = TestClient::request(port, "GET", "/pictures/Card-12.jpg");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.headers["content-type"], "image/jpeg");
  EXPECT_EQ(picture.body.size(),
            std::filesystem::file_size(SOLTARIN_BINARY_DIR "/Assets/Card-12.jpg"));
  EXPECT_EQ(TestClient::request(port, "GET", "/pictures/Card-99.jpg").status, 404);
  EXPECT_EQ(TestClient::request(port, "GET", "/pictures/Background.jpg").status, 404);
  EXPECT_EQ(TestClient::request(port, "GET", "/more-apps/").body, "<p>Our apps</p>");

  // Generated pages go round both instances.
  const std::string page = "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TestClient::request(port, "GET", page).status, 200);
  EXPECT_TRUE(logged(a, "GET " + page + " 200"));
  EXPECT_TRUE(logged(b, "GET " + page + " 200"));

  // One e-mail request is one e-mail, on one instance.
  const std::string script =
      "/apps/soltarin/sendreading.php?card1=12&type=1&lang=en&email=r%40example.com";
  auto sent = TestClient::request(port, "POST", script, "topic");
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, "result=1");
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 1u);

  // A burst of two more passes; past it nginx answers 429 and nothing is sent.
  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) statuses.push_back(TestClient::request(port, "POST", script).status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 3u);
  EXPECT_GT(emails(outboxA), 0u);
  EXPECT_GT(emails(outboxB), 0u);
  // Asking for a reading's content is not limited.
  EXPECT_EQ(
      TestClient::request(port, "POST", "/apps/soltarin/sendreading.php?card1=12&type=1").status,
      200);
  EXPECT_EQ(a.stop(), 0);
  EXPECT_EQ(b.stop(), 0);
}

}  // namespace
