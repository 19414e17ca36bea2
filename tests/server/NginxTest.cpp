/*
 * Runs a real nginx, configured by deploy/configure-nginx, in front of one or two server
 * processes, and checks over HTTP and HTTPS what a client gets. A test first starts the instances,
 * because their ports go into the rendered configuration, then calls startNginx, which sets the
 * port the requests use. E-mails are counted as files in the two outbox folders, which shows both
 * how many were sent and which instance sent them. One test adds a redis-server that holds the
 * limit counts for both instances. TearDown stops nginx, which has detached itself and is found
 * through its pid file.
 */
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
  // With `tls` the port is an HTTPS one.
  bool startNginx(const std::vector<int>& instances,
                  const std::vector<std::string>& extra = {"--mail-burst", "2"}, bool tls = false) {
    // Chosen before rendering, since the configuration has to name the port; the tests read it
    // afterwards to address nginx.
    port = freePort();
    std::vector<std::string> arguments = {SOLTARIN_SOURCE_DIR "/deploy/configure-nginx",
                                          "--listen",
                                          "127.0.0.1:" + std::to_string(port) + (tls ? " ssl" : ""),
                                          "--site",
                                          site.path(),
                                          "--pictures",
                                          SOLTARIN_BINARY_DIR "/Assets"};
    // Appended after the fixed options, so a test can pass a second --listen here and have nginx
    // answer on two ports.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    for (int instance : instances) {
      arguments.push_back("--instance");
      arguments.push_back("127.0.0.1:" + std::to_string(instance));
    }
    ChildProcess configure(arguments, {}, nginx.file("configure.log"));
    // A non-zero exit or a run of more than 20 seconds ends here, before nginx is started;
    // configure.log then holds what there is to show.
    if (configure.wait(std::chrono::seconds(20)) != 0) return false;
    std::string text;
    // What the script prints is the site's configuration; it is kept in a file of its own and
    // included by the nginx.conf written below.
    for (const auto& line : configure.lines()) text += line + "\n";
    nginx.write("soltarin.conf", text);

    const std::string n = nginx.path();
    // The rendered text covers only the http level, so the frame around it is written here, with
    // pid file, logs and temporary folders in the test's own directory.
    std::string main;
    // As root, nginx would hand the work to "nobody", who cannot read the test's folders.
    if (runningAsRoot()) main += "user root;\n";
    main += "worker_processes 2;\npid " + n + "/nginx.pid;\nerror_log " + n + "/error.log;\n";
    main += "events { worker_connections 256; }\n";
    main += "http {\n  include /etc/nginx/mime.types;\n  access_log " + n + "/access.log;\n";
    // nginx creates these folders at start. Its built-in locations are usually not writable for an
    // ordinary user, and it would refuse to start.
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      main += std::string("  ") + temp + "_temp_path " + n + "/" + temp + ";\n";
    main += "  include " + n + "/soltarin.conf;\n}\n";
    nginx.write("nginx.conf", main);
    // nginx binds before it leaves the foreground, so the port accepts once it has exited.
    ChildProcess start({"nginx", "-p", n, "-c", n + "/nginx.conf", "-e", n + "/error.log"});
    // nginx turns itself into a daemon: the process started here exits with 0 once the
    // configuration is accepted, while the master lives on under the pid in nginx.pid.
    return start.started() && start.wait(std::chrono::seconds(20)) == 0;
  }

  void TearDown() override {
    // If nginx never started there is no pid file, the read fails and nothing is signalled. The
    // check for a positive pid matters too, because kill with 0 would signal the test's own
    // process group.
    std::ifstream pidFile(nginx.file("nginx.pid"));
    pid_t pid = 0;
    if (pidFile >> pid && pid > 0) {
      // Not our child: a pidfd becomes readable when it has ended.
      int fd = int(syscall(SYS_pidfd_open, pid, 0));
      // Sent only after the pidfd is open, so that the descriptor refers to this nginx even if it
      // ends at once and its pid is reused.
      kill(pid, SIGTERM);
      if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // poll returns 1 when the process has ended and 0 when the 20 seconds run out, so a
        // hanging nginx fails the test instead of blocking it.
        EXPECT_EQ(poll(&p, 1, 20000), 1) << "nginx did not stop";
        close(fd);
      }
    }
    // Comes last, so nginx is told to stop before the base fixture is taken down.
    ServerTest::TearDown();
  }

  // Counts the .eml files only; anything else in the outbox is passed over.
  size_t emails(const TempDir& outbox) {
    size_t n = 0;
    for (auto& entry : std::filesystem::directory_iterator(outbox.path()))
      if (entry.path().extension() == ".eml") ++n;
    return n;
  }

  // Holds nginx's configuration, pid file, logs and temporary folders.
  TempDir nginx;
  // One outbox for each instance, so a test can tell which of them sent an e-mail.
  TempDir outboxA, outboxB;
  int port = 0;
};

// An access log line: time, client, method, path, status, bytes, duration.
bool logged(ServerProcess& server, const std::string& request) {
  // The spaces on both sides make path and status match as whole fields of the line. The wait
  // allows for a line that reaches the log later than the reply reaches the client.
  return server.process().waitForText(" " + request + " ", std::chrono::seconds(10)).has_value();
}

TEST_F(NginxTest, StaticFilesScriptsOnBothInstancesAndTheMailLimit) {
  const std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1", "--access-log"};
  ServerProcess a(site.path(), outboxA.path(), options);
  ServerProcess b(site.path(), outboxB.path(), options);
  // The instances must be up before nginx is configured, as their ports are passed to it.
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
  // Four requests over two instances, so that each gets at least one; the log checks below look
  // for the page in both.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TestClient::request(port, "GET", page).status, 200);
  EXPECT_TRUE(logged(a, "GET " + page + " 200"));
  EXPECT_TRUE(logged(b, "GET " + page + " 200"));

  // One e-mail request is one e-mail, on one instance.
  const std::string script =
      "/apps/soltarin/sendreading.php?card1=12&type=1&lang=en&email=r%40example.com";
  auto sent = TestClient::request(port, "POST", script, "topic");
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, "result=1");
  // Either instance may have taken the request, so only the sum is fixed.
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 1u);

  // A burst of two more passes; past it nginx answers 429 and nothing is sent.
  std::vector<int> statuses;
  // With the request above these are the second, third and fourth in quick succession: two fit
  // into the burst of two and the last one does not.
  for (int i = 0; i < 3; ++i) statuses.push_back(TestClient::request(port, "POST", script).status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
  // One e-mail from before plus the two that passed; the refused request left none.
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 3u);
  // Spelt otherwise, the request is counted by nginx all the same.
  for (const std::string& spelling : {std::string("%65mail"), std::string("EMAIL"),
                                      std::string("e%6dail"), std::string("em+ail")})
    EXPECT_EQ(TestClient::request(port, "POST",
                                  "/apps/soltarin/sendreading.php?card1=12&type=1&lang=en&" +
                                      spelling + "=r%40example.com")
                  .status,
              429)
        << spelling;
  // Three e-mails with none in one outbox would mean that nginx kept sending to the same instance.
  EXPECT_GT(emails(outboxA), 0u);
  EXPECT_GT(emails(outboxB), 0u);
  // Asking for a reading's content is not limited.
  EXPECT_EQ(
      TestClient::request(port, "POST", "/apps/soltarin/sendreading.php?card1=12&type=1").status,
      200);
  // Exit status 0 shows that the instance shut down in order and was not killed.
  EXPECT_EQ(a.stop(), 0);
  EXPECT_EQ(b.stop(), 0);
}

// redis-server on a free port of 127.0.0.1, nothing saved, its folder the test's own.
class RedisServer {
 public:
  // Does not throw when the server stays silent: it waits up to 20 seconds for the ready line in
  // the output and leaves the result to ready(), which a test must check before using url().
  explicit RedisServer(const std::string& folder) : _port(freePort()) {
    _process = std::make_unique<ChildProcess>(std::vector<std::string>{
        "redis-server", "--port", std::to_string(_port), "--bind", "127.0.0.1", "--dir", folder,
        "--save", "", "--appendonly", "no", "--loglevel", "notice"});
    _ready = _process->waitForText("Ready to accept connections", std::chrono::seconds(20))
                 .has_value();
  }
  bool ready() const { return _ready; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(_port); }
  // Asks redis-server to end and waits up to 20 seconds for its exit status. The limit store can
  // therefore be taken away in the middle of a test.
  std::optional<int> stop() {
    _process->terminate();
    return _process->wait(std::chrono::seconds(20));
  }

 private:
  int _port;
  bool _ready = false;
  std::unique_ptr<ChildProcess> _process;
};

// Ends in "&" so that a test can append the e-mail parameter in whatever spelling it is trying.
const std::string kSend = "/apps/soltarin/sendreading.php?card1=12&type=1&lang=en&";
const std::string kPage = "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4=";

TEST_F(NginxTest, TwentyEmailsAClientAnHourAcrossBothInstancesWhateverTheSpelling) {
  // Declared before the server that works in it, so it is destroyed after it.
  TempDir redisFolder;
  RedisServer redis(redisFolder.path());
  ASSERT_TRUE(redis.ready()) << "redis-server did not start";
  // Both instances get the same Redis address, and that is what makes their counts one.
  const std::vector<std::string> options = {"--trusted-proxy", "127.0.0.1", "--redis",
                                            redis.url(), "--access-log"};
  ServerProcess a(site.path(), outboxA.path(), options);
  ServerProcess b(site.path(), outboxB.path(), options);
  ASSERT_TRUE(a.ready() && b.ready());
  // nginx's own limit out of the way: the instances' shared count is what is tried here.
  ASSERT_TRUE(startNginx({a.port(), b.port()}, {"--mail-rate", "100r/s", "--mail-burst", "100"}))
      << nginx.read("error.log") << nginx.read("configure.log");

  // Tallies the replies by status and body, for example "200 result=1".
  std::map<std::string, int> outcomes;
  const std::string spellings[] = {"email=r%40example.com", "%65mail=r%40example.com",
                                   "email=r%40example.com&email=s%40example.com",
                                   "e%6Dail=r%40example.com"};
  // Forty requests over four spellings give ten of each.
  for (int i = 0; i < 40; ++i) {
    auto reply = TestClient::request(port, "POST", kSend + spellings[i % 4]);
    ++outcomes[std::to_string(reply.status) + " " + reply.body];
  }
  // The other three spellings are refused before they count: if they used up the allowance, the
  // ten further e-mails below could not pass.
  EXPECT_EQ(outcomes["200 result=1"], 10);  // the plain spelling
  EXPECT_EQ(outcomes["400 result=0&reason=query"], 30);
  // Straight to an instance, the proxy's address is the client: the same one.
  for (ServerProcess* instance : {&a, &b})
    EXPECT_EQ(TestClient::request(instance->port(), "POST", kSend + spellings[0]).body,
              "result=1");
  // Brings the client to its limit: 10 through nginx, 2 straight to the instances and 8 here make
  // 20.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(TestClient::request(port, "POST", kSend + spellings[0]).body, "result=1");
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 20u);
  // The twenty-first request. nginx allows a burst of 100 here, and the body with its reason comes
  // from an instance, not from nginx.
  auto limited = TestClient::request(port, "POST", kSend + spellings[0]);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body, "result=0&reason=limit");
  // Both instances refuse, including one that has sent fewer than twenty itself, so the count is
  // not kept in each process.
  for (ServerProcess* instance : {&a, &b})
    EXPECT_EQ(TestClient::request(instance->port(), "POST", kSend + spellings[0]).status, 429);
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 20u);
  EXPECT_GT(emails(outboxA), 0u);
  EXPECT_GT(emails(outboxB), 0u);
  // Another client has its own twenty.
  EXPECT_EQ(TestClient::request(a.port(), "POST", kSend + spellings[0], "",
                                "X-Real-IP: 2001:db8:1:2::7\r\n")
                .body,
            "result=1");
  EXPECT_NE(TestClient::request(a.port(), "GET", "/healthz")
                .body.find("\"limitStore\":\"redis\",\"limitStoreReachable\":true"),
            std::string::npos);

  // Without the shared counts e-mail is refused with its reason; pages are served still.
  ASSERT_EQ(redis.stop(), 0);
  // The client had already used its twenty, so 503 in place of 429 shows that the refusal comes
  // from the missing store and not from a remembered count.
  auto refused = TestClient::request(port, "POST", kSend + "email=t%40example.com", "", "");
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body, "result=0&reason=limit-unavailable");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TestClient::request(port, "GET", kPage).status, 200);
  EXPECT_EQ(TestClient::request(port, "GET", "/dlc/message_decks_desktop_en.xml").status, 200);
  // A request without an e-mail address needs no count, so the lost store does not touch it.
  EXPECT_EQ(TestClient::request(port, "POST", "/apps/soltarin/sendreading.php?card1=12&type=1")
                .status,
            200);
  // The status stays 200 although the body says "degraded": the instance is still serving pages.
  auto health = TestClient::request(b.port(), "GET", "/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_NE(health.body.find("\"status\":\"degraded\""), std::string::npos) << health.body;
  EXPECT_NE(health.body.find("\"limitStoreReachable\":false"), std::string::npos);
  // The twenty of the first client and one of the IPv6 client; the request refused with 503 added
  // nothing.
  EXPECT_EQ(emails(outboxA) + emails(outboxB), 21u);
  EXPECT_EQ(a.stop(), 0);
  EXPECT_EQ(b.stop(), 0);
}

TEST_F(NginxTest, NoLinkOutOfTheSiteAndNoHiddenFileIsServed) {
  // The content is a marker: the loop below searches the replies for it, and for "[core]" from the
  // Git file.
  site.write(".env", "SECRET=1");
  std::filesystem::create_directories(site.file(".git"));
  site.write(".git/config", "[core]");
  std::filesystem::create_directories(site.file("public"));
  site.write("public/.htpasswd", "x");
  // One link to a folder and one to a single file, the second placed inside a folder that is
  // itself published.
  std::filesystem::create_symlink("/etc", site.file("etclink"));
  std::filesystem::create_symlink("/etc/hostname", site.file("more-apps/hostname"));
  ServerProcess a(site.path(), outboxA.path(), {"--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(a.ready());
  ASSERT_TRUE(startNginx({a.port()})) << nginx.read("error.log");
  // "/%2eenv" and "/dlc/../.env" both come down to "/.env" once decoded and normalised, so a rule
  // that looked only at the raw text would miss them.
  for (const char* path : {"/.env", "/.git/config", "/.git/", "/public/.htpasswd", "/%2eenv",
                           "/etclink/hostname", "/more-apps/hostname", "/dlc/../.env"}) {
    auto reply = TestClient::request(port, "GET", path);
    // Which refusal is given depends on where the path is stopped, so three statuses are accepted;
    // what counts is that no content gets out.
    EXPECT_TRUE(reply.status == 404 || reply.status == 403 || reply.status == 400)
        << path << " " << reply.status;
    EXPECT_EQ(reply.body.find("SECRET"), std::string::npos) << path;
    EXPECT_EQ(reply.body.find("[core]"), std::string::npos) << path;
  }
  // The folder that holds the hostname link still serves its own page, so the refusal above
  // concerns the link and not the folder.
  EXPECT_EQ(TestClient::request(port, "GET", "/more-apps/").status, 200);
  EXPECT_EQ(a.stop(), 0);
}

// Returns curl's output with standard error merged in, and its exit status through status, or -1
// if it gave none within 30 seconds. The arguments reach curl as "$@", so the shell does not split
// or expand them again, and exec makes the exit status curl's own.
std::string runCurl(const std::vector<std::string>& arguments, int* status) {
  std::vector<std::string> shell = {"/bin/sh", "-c", "exec curl \"$@\" 2>&1", "sh"};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  ChildProcess curl(shell);
  auto code = curl.wait(std::chrono::seconds(30));
  *status = code ? *code : -1;
  std::string out;
  // Puts a line break after each line, also where curl printed none, which is why a bare status
  // code is compared with "200\n".
  for (const auto& line : curl.lines()) out += line + "\n";
  return out;
}

TEST_F(NginxTest, ATlsSiteFromACertificateTheTestMade) {
  // A certificate authority and a certificate for 127.0.0.1 signed by it.
  TempDir pki;
  const std::string p = pki.path();
  // The order matters: the authority's key and certificate come first, then the site's key and
  // signing request, and last the signature that needs them all.
  ChildProcess ca({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                   "-subj", "/CN=Soltarin test CA", "-keyout", p + "/ca.key", "-out",
                   p + "/ca.pem"},
                  {}, p + "/openssl.log");
  ASSERT_EQ(ca.wait(std::chrono::seconds(60)), 0) << pki.read("openssl.log");
  ChildProcess request({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj",
                        "/CN=127.0.0.1", "-keyout", p + "/site.key", "-out", p + "/site.csr"},
                       {}, p + "/openssl.log");
  ASSERT_EQ(request.wait(std::chrono::seconds(60)), 0) << pki.read("openssl.log");
  // curl checks an address in the URL against the certificate's subjectAltName, so the IP has to
  // be listed there and the common name alone would not do.
  pki.write("site.ext", "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
  ChildProcess sign({"openssl", "x509", "-req", "-in", p + "/site.csr", "-CA", p + "/ca.pem",
                     "-CAkey", p + "/ca.key", "-CAcreateserial", "-days", "1", "-extfile",
                     p + "/site.ext", "-out", p + "/site.pem"},
                    {}, p + "/openssl.log");
  ASSERT_EQ(sign.wait(std::chrono::seconds(60)), 0) << pki.read("openssl.log");

  ServerProcess a(site.path(), outboxA.path(), {"--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(a.ready());
  // Plain HTTP beside it, for the builds that ask for the message files so.
  const int plain = freePort();
  // These options replace the default --mail-burst, and the last argument adds "ssl" to the first
  // --listen only, so the second port stays plain HTTP.
  ASSERT_TRUE(startNginx({a.port()},
                         {"--listen", "127.0.0.1:" + std::to_string(plain), "--tls-certificate",
                          p + "/site.pem", "--tls-key", p + "/site.key"},
                         true))
      << nginx.read("configure.log") << nginx.read("error.log");
  const std::string https = "https://127.0.0.1:" + std::to_string(port);
  int status = -1;
  // The page itself is discarded and only the status code is printed, so the whole output is one
  // short line.
  EXPECT_EQ(runCurl({"-sS", "--cacert", p + "/ca.pem", "-o", "/dev/null", "-w", "%{http_code}",
                     https + kPage},
                    &status),
            "200\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runCurl({"-sS", "--cacert", p + "/ca.pem", https + "/dlc/message_decks_desktop_en.xml"},
                    &status),
            "<Message><Date>1</Date></Message>\n");
  // Without that authority the certificate is not trusted.
  runCurl({"-sS", "-o", "/dev/null", https + kPage}, &status);
  // 60 is curl's exit status for a server certificate it cannot verify.
  EXPECT_EQ(status, 60);
  EXPECT_EQ(TestClient::request(plain, "GET", "/dlc/message_decks_desktop_en.xml").status, 200);
  EXPECT_EQ(a.stop(), 0);

  // A TLS listen without its certificate is a mistake of the command line.
  ChildProcess refused({SOLTARIN_SOURCE_DIR "/deploy/configure-nginx", "--listen", "443 ssl",
                        "--site", site.path(), "--pictures", p, "--instance", "127.0.0.1:1"},
                       {}, p + "/refused.log");
  // The script has to refuse by itself with status 2; nginx is not involved in this run.
  EXPECT_EQ(refused.wait(std::chrono::seconds(20)), 2);
}

}  // namespace
