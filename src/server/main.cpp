// soltarin-server: the maker's web server of the oracle-card application.
#include <curl/curl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/signal_set.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "server/DeckTexts.h"
#include "server/HttpServer.h"
#include "server/MailQueue.h"
#include "server/OutboxDelivery.h"
#include "server/RateLimiter.h"
#include "server/ReadingCatalogue.h"
#include "server/RequestHandler.h"
#include "server/ServerOptions.h"
#include "server/SmtpDelivery.h"

namespace {

// The link names the running program whatever the working directory is and however it was started;
// argv[0] serves only when the link cannot be read.
std::string executableFolder(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

// Every connection holds a descriptor; the soft limit is often far below what the server
// is allowed.
void raiseDescriptorLimit() {
  // A process may raise its soft limit up to the hard one without privileges. A failure is ignored
  // and the old limit stays.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// An unset variable reads as empty. For the SMTP user that means no login, since SmtpDelivery
// tests for an empty name.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// Loads and checks what the server needs before it opens the port, then waits for a signal. The
// exit status is 2 for a bad command line, 1 for a failed start and 0 after an orderly stop.
int main(int argc, char** argv) {
  std::string error;
  auto options = server::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc),
                                              executableFolder(argv[0]), &error);
  if (!options) {
    std::fprintf(stderr, "soltarin-server: %s\n%s", error.c_str(), server::ServerOptions::usage());
    return 2;
  }
  // Writing to a connection the client has closed would otherwise end the whole process; ignored,
  // the write just fails with an error.
  signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();
  // Done while the program is still setting up, before a delivery can use libcurl.
  curl_global_init(CURL_GLOBAL_DEFAULT);

  server::DeckTexts deck;
  server::ReadingCatalogue catalogue;
  if (!deck.loadFile(options->dataFolder + "/CardsTexts.xml", &error) ||
      !catalogue.loadFile(options->dataFolder + "/CardReadings.xml", &error)) {
    std::fprintf(stderr, "soltarin-server: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options->root, ec)) {
    std::fprintf(stderr, "soltarin-server: no folder %s\n", options->root.c_str());
    return 1;
  }
  // Missing pictures bring only a warning, unlike missing texts or a missing root.
  if (!std::filesystem::exists(options->picturesFolder + "/" + server::DeckTexts::pictureName(1),
                               ec))
    std::fprintf(stderr, "soltarin-server: no card pictures in %s\n",
                 options->picturesFolder.c_str());

  std::shared_ptr<server::MailDelivery> delivery;
  if (options->smtpUrl.empty()) {
    std::filesystem::create_directories(options->outbox, ec);
    // This check decides, not the result of the creation, so a folder that already exists is fine.
    if (!std::filesystem::is_directory(options->outbox, ec)) {
      std::fprintf(stderr, "soltarin-server: cannot make the outbox %s\n", options->outbox.c_str());
      return 1;
    }
    delivery = std::make_shared<server::OutboxDelivery>(options->outbox);
  } else {
    // The two timeouts keep their defaults. The login comes from the environment because
    // command-line arguments show up in process listings.
    delivery = std::make_shared<server::SmtpDelivery>(
        server::SmtpDelivery::Settings{options->smtpUrl, environment("SOLTARIN_SMTP_USER"),
                                       environment("SOLTARIN_SMTP_PASSWORD")});
  }
  // Held by pointer so that the queue can be destroyed at a chosen point below, ahead of libcurl's
  // clean-up.
  auto mail = std::make_unique<server::MailQueue>(delivery, 4, 256);
  server::RateLimiter limiter(options->mailsPerHour, std::chrono::hours(1));

  server::ServerLimits limits;
  // Multiplying before the cast keeps fractions: 2.5 seconds become 2500 ms.
  limits.requestTimeout = std::chrono::milliseconds(long(options->requestTimeoutSeconds * 1000));
  server::HttpServer http(limits);
  if (!http.listen(options->address, options->port, &error)) {
    std::fprintf(stderr, "soltarin-server: %s\n", error.c_str());
    return 1;
  }
  http.setAccessLog(options->accessLog);

  server::RequestHandler::Setup setup;
  setup.siteRoot = options->root;
  setup.picturesFolder = options->picturesFolder;
  // Needs the port that listen really bound, so it must come after listen.
  setup.baseUrl =
      options->baseUrl.empty() ? options->defaultBaseUrl(http.port()) : options->baseUrl;
  setup.mailFromAddress = options->mailFrom;
  setup.trustedProxies = options->trustedProxies;
  server::RequestHandler handler(setup, deck, catalogue, *mail, limiter);

  // Registered before the start, so an early SIGINT or SIGTERM also leads to an orderly stop
  // instead of killing the process.
  boost::asio::signal_set signals(http.context(), SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code&, int) { http.stop(); });
  http.start(handler, options->threads);
  std::printf("listening on %s:%u\n", http.address().c_str(), unsigned(http.port()));
  // Output to a pipe or file is buffered in blocks; without the flush a script waiting for this
  // line would not see it.
  std::fflush(stdout);

  http.join();
  // Deliveries under way finish; their replies are dropped with the connections.
  mail.reset();
  // Has to follow the queue's end, since a delivery under way may still be using libcurl.
  curl_global_cleanup();
  std::printf("stopped\n");
  return 0;
}
