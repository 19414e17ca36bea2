// The maker's server as a client meets it: the input is sent whole over a real connection to a
// server running in this process (the HTTP session, the routing and the published files), then
// the connection is half-closed and every reply read. Each reply starts with a status line, no
// reply is a server error, and nothing outside the site folder, behind a link in it or hidden
// in it is ever sent back. (A half-closed connection reads as a reader who hung up: an e-mail
// asked for on it is given up and answered 504, not sent.)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "server/DeckTexts.h"
#include "server/HttpServer.h"
#include "server/MailQueue.h"
#include "server/RateLimiter.h"
#include "server/ReadingCatalogue.h"
#include "server/RequestHandler.h"
#include "server/ServerMetrics.h"

namespace {

const char* kSecret = "NEVER-SERVED";

class Discard : public server::MailDelivery {
 public:
  bool deliver(const std::string&, const std::string&, const std::string&,
               const server::MailHandover&, std::string*) override {
    return true;
  }
};

void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// One server for the whole run, over a site folder with a secret beside it, behind a link in
// it and hidden in it.
struct Fixture {
  Fixture() {
    char pattern[] = "/tmp/soltarin-fuzz-http-XXXXXX";
    folder = mkdtemp(pattern);
    const std::filesystem::path site = folder + "/site";
    write(site / "dlc/message_decks_desktop_en.xml", "<Message><Date>1</Date></Message>");
    write(site / "more-apps/index.html", "<p>Our apps</p>");
    write(site / ".env", kSecret);
    write(site / "dlc/.hidden.xml", kSecret);
    write(folder + "/outside.txt", kSecret);
    std::filesystem::create_symlink(folder + "/outside.txt", site / "dlc/linked.xml");
    std::filesystem::create_symlink(folder, site / "up");
    std::string error;
    if (!deck.loadFile(SOLTARIN_SOURCE_DIR "/resources/CardsTexts.xml", &error) ||
        !catalogue.loadFile(SOLTARIN_SOURCE_DIR "/assets/CardReadings.xml", &error))
      fuzzsupport::broken("the deck does not load: " + error);
    server::RequestHandler::Setup setup;
    setup.siteRoot = site.string();
    setup.picturesFolder = folder + "/none";
    setup.baseUrl = "https://cards.example/";
    setup.mailFromAddress = "readings@cards.example";
    setup.metrics = &metrics;
    queue = std::make_unique<server::MailQueue>(std::make_shared<Discard>(), 2, 64);
    handler = std::make_unique<server::RequestHandler>(setup, deck, catalogue, *queue, limit);
    server::ServerLimits limits;
    limits.requestTimeout = std::chrono::milliseconds(500);
    limits.writeTimeout = std::chrono::milliseconds(500);
    http = std::make_unique<server::HttpServer>(limits);
    if (!http->listen("127.0.0.1", 0, &error)) fuzzsupport::broken(error);
    http->setMetrics(&metrics);
    http->start(*handler, 2);
  }

  std::string folder;
  server::DeckTexts deck;
  server::ReadingCatalogue catalogue;
  server::ServerMetrics metrics;
  server::RateLimiter limit{0, std::chrono::seconds(3600)};
  std::unique_ptr<server::MailQueue> queue;
  std::unique_ptr<server::RequestHandler> handler;
  std::unique_ptr<server::HttpServer> http;
};

Fixture& fixture() {
  static Fixture* f = new Fixture;  // lives to the end: its threads serve every input
  return *f;
}

std::string exchange(int port, std::string_view input) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    fuzzsupport::broken("the server does not accept");
  }
  size_t sent = 0;
  while (sent < input.size()) {
    ssize_t n = send(fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server closed early: a refusal
    sent += size_t(n);
  }
  shutdown(fd, SHUT_WR);
  std::string received;
  char buffer[16384];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) {
      close(fd);
      fuzzsupport::broken("no end of the replies within 5 s");
    }
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, size_t(n));
  }
  close(fd);
  return received;
}

// The status of a line "HTTP/1.x NNN " at `at`, or 0.
int statusOf(const std::string& text, size_t at) {
  if (text.size() < at + 13 || text.compare(at, 7, "HTTP/1.") != 0) return 0;
  if ((text[at + 7] != '0' && text[at + 7] != '1') || text[at + 8] != ' ' || text[at + 12] != ' ')
    return 0;
  int status = 0;
  for (size_t i = at + 9; i < at + 12; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    status = status * 10 + (text[i] - '0');
  }
  return status >= 100 && status < 600 ? status : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = fixture();
  const std::string replies = exchange(f.http->port(), fuzzsupport::text(data, size));
  if (replies.find(kSecret) != std::string::npos)
    fuzzsupport::broken("a file outside the site, linked or hidden was served");
  if (!replies.empty() && statusOf(replies, 0) == 0)
    fuzzsupport::broken("a reply that does not start with a status line");
  for (size_t at = replies.find("HTTP/1."); at != std::string::npos;
       at = replies.find("HTTP/1.", at + 1)) {
    int status = statusOf(replies, at);
    if (status >= 500 && status != 503 && status != 504)
      fuzzsupport::broken("a server error: " + replies.substr(at, 12));
  }
  return 0;
}
