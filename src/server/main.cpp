// soltarin-server: the maker's web server of the oracle-card application.
#include <curl/curl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "server/AccessLog.h"
#include "server/DeckTexts.h"
#include "server/HttpServer.h"
#include "server/MailQueue.h"
#include "server/OutboxDelivery.h"
#include "server/RateLimiter.h"
#include "server/ReadingCatalogue.h"
#include "server/RedisLimit.h"
#include "server/RequestHandler.h"
#include "server/ServerMetrics.h"
#include "server/ServerOptions.h"
#include "server/SmtpDelivery.h"

namespace {

// The /proc link names the running binary even when it was started through PATH or a symbolic
// link. Where it cannot be read, argv[0] is resolved against the current folder.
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
  // and the server runs with the limit it has.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Gives "" for an unset variable, since a std::string must not be built from a null pointer. An
// empty SMTP user makes SmtpDelivery send without a login.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Cuts off fractions of a millisecond: 0.25 gives 250, 0.0004 gives 0.
std::chrono::milliseconds milliseconds(double seconds) {
  return std::chrono::milliseconds(long(seconds * 1000));
}

}  // namespace

// Builds the parts in the order they depend on each other, runs the server until a stop signal,
// then takes down the mail queue before libcurl. Handlers and signal callbacks hold references to
// locals of this function, so those must outlive http.join().
int main(int argc, char** argv) {
  std::string error;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string folder = executableFolder(argv[0]);
  int status = 0;
  std::string message;
  auto options = server::ServerOptions::parse(arguments, folder, status, message);
  if (!options) {
    std::fputs(message.c_str(), status == server::ServerOptions::EXIT_OK ? stdout : stderr);
    return status;
  }
  // Writing to a connection the client has closed then returns an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();
  // Done while no mail thread exists yet, as libcurl's global setup is not thread-safe in every
  // build.
  curl_global_init(CURL_GLOBAL_DEFAULT);

  server::DeckTexts deck;
  server::ReadingCatalogue catalogue;
  // The catalogue is not loaded once the deck has failed, so `error` tells of the first failure.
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
  // Only the first card's picture is looked for, as a sample. Its absence gives a warning and the
  // start goes on.
  if (!std::filesystem::exists(options->picturesFolder + "/" + server::DeckTexts::pictureName(1),
                               ec))
    std::fprintf(stderr, "soltarin-server: no card pictures in %s\n",
                 options->picturesFolder.c_str());

  std::shared_ptr<server::MailDelivery> delivery;
  if (options->smtpUrl.empty()) {
    // The result is not looked at here; the folder check that follows covers both a failed
    // creation and a folder that was there before.
    std::filesystem::create_directories(options->outbox, ec);
    if (!std::filesystem::is_directory(options->outbox, ec)) {
      std::fprintf(stderr, "soltarin-server: cannot make the outbox %s\n", options->outbox.c_str());
      return 1;
    }
    // Runs before the mail queue exists, so no delivery of this process can have a file under way.
    if (size_t removed = server::OutboxDelivery::removeLeftovers(options->outbox))
      std::fprintf(stderr, "soltarin-server: removed %zu unfinished outbox files\n", removed);
    delivery = std::make_shared<server::OutboxDelivery>(options->outbox);
  } else {
    // The two timeouts are not given, so they keep their defaults of 10 and 30 seconds.
    delivery = std::make_shared<server::SmtpDelivery>(
        server::SmtpDelivery::Settings{options->smtpUrl, environment("SOLTARIN_SMTP_USER"),
                                       environment("SOLTARIN_SMTP_PASSWORD")});
  }
  // Deliveries wait on the relay, not the processor: enough threads that a slow relay does not
  // make readers queue past their deadline.
  auto mail = std::make_unique<server::MailQueue>(delivery, 16, 256);

  // Just one of the two is made, and `limit` points to it without owning it. The typed pointers
  // stay because a reload calls setLimit on whichever exists.
  std::unique_ptr<server::RateLimiter> processLimit;
  std::unique_ptr<server::RedisLimit> redisLimit;
  server::MailLimit* limit = nullptr;
  if (options->redisUrl.empty()) {
    processLimit =
        std::make_unique<server::RateLimiter>(options->mailsPerHour, std::chrono::hours(1));
    limit = processLimit.get();
  } else {
    server::RedisLimit::Settings settings;
    settings.endpoint = *server::RedisLimit::parseUrl(options->redisUrl, nullptr);
    settings.password = environment("SOLTARIN_REDIS_PASSWORD");
    settings.limit = options->mailsPerHour;
    redisLimit = std::make_unique<server::RedisLimit>(std::move(settings));
    limit = redisLimit.get();
    // An unreachable Redis is reported but does not prevent the start.
    if (!redisLimit->reachable())
      std::fprintf(stderr,
                   "soltarin-server: Redis does not answer at %s; e-mails are refused "
                   "until it does\n",
                   options->redisUrl.c_str());
  }

  server::ServerLimits limits;
  limits.requestTimeout = milliseconds(options->requestTimeoutSeconds);
  limits.connectionsPerClient = options->connectionsPerClient;
  limits.trustedProxies = options->trustedProxies;
  server::HttpServer http(limits);
  // Must come before the first handler is made, because the default base address contains
  // http.port().
  if (!http.listen(options->address, options->port, &error)) {
    std::fprintf(stderr, "soltarin-server: %s\n", error.c_str());
    return 1;
  }
  server::AccessLog accessLog;
  if (options->accessLog) {
    // A log that cannot be opened ends the program here, while on a reload it is only reported.
    if (!accessLog.open(options->accessLogFile, &error)) {
      std::fprintf(stderr, "soltarin-server: %s\n", error.c_str());
      return 1;
    }
    http.setAccessLog(&accessLog);
  }
  server::ServerMetrics metrics;
  http.setMetrics(&metrics);

  // Taken once, so handlers made by a reload still carry the time the process started.
  const auto started = std::chrono::steady_clock::now();
  // Makes a handler from the given options. Deck, catalogue, mail queue and limit are shared by
  // reference, so a reload does not read the card texts again or lose queued e-mails.
  auto makeHandler = [&](const server::ServerOptions& o) {
    server::RequestHandler::Setup setup;
    setup.siteRoot = o.root;
    setup.picturesFolder = o.picturesFolder;
    setup.baseUrl = o.baseUrl.empty() ? o.defaultBaseUrl(http.port()) : o.baseUrl;
    setup.mailFromAddress = o.mailFrom;
    setup.trustedProxies = o.trustedProxies;
    setup.deliveryTimeout = milliseconds(o.deliveryTimeoutSeconds);
    setup.version = SOLTARIN_SERVER_VERSION;
    setup.started = started;
    setup.metrics = &metrics;
    return std::make_unique<server::RequestHandler>(setup, deck, catalogue, *mail, *limit);
  };
  // Every handler made lives to the end: requests under way keep the one they began with.
  std::vector<std::unique_ptr<server::RequestHandler>> handlers;
  handlers.push_back(makeHandler(*options));

  // SIGHUP: the access log reopened (after logrotate) and the settings read again; what the
  // listening socket, the relay and the limit store were made with takes a restart.
  boost::asio::signal_set reloads(http.context(), SIGHUP);
  // A std::function, so that the callback can arm the next wait by calling it: async_wait reports
  // one signal only.
  std::function<void()> awaitReload = [&] {
    reloads.async_wait([&](const boost::system::error_code& waited, int) {
      // Set when the wait is cancelled at shutdown. Returning without a new wait leaves nothing
      // pending here.
      if (waited) return;
      std::string why;
      // Parses the original arguments again, which also rereads a settings file they name. After a
      // mistake the current handler, limit and log stay in use.
      auto reread = server::ServerOptions::parse(arguments, folder, &why);
      if (!reread) {
        std::fprintf(stderr, "soltarin-server: settings not reloaded: %s\n", why.c_str());
      } else {
        // A failure to open the log is reported and the rest of the reload still takes place.
        if (reread->accessLog && !accessLog.open(reread->accessLogFile, &why))
          std::fprintf(stderr, "soltarin-server: %s\n", why.c_str());
        http.setAccessLog(reread->accessLog ? &accessLog : nullptr);
        if (processLimit) processLimit->setLimit(reread->mailsPerHour);
        if (redisLimit) redisLimit->setLimit(reread->mailsPerHour);
        // Growing the vector moves the pointers, not the handlers, so references held by running
        // requests stay valid. Each successful reload adds one handler.
        handlers.push_back(makeHandler(*reread));
        http.replaceHandler(*handlers.back());
        std::printf("reloaded\n");
        std::fflush(stdout);
      }
      awaitReload();
    });
  };
  awaitReload();

  // SIGTERM: no new connections, idle ones closed, e-mails not yet started refused, the ones
  // under way finished within their deadline, and every reply written before the exit.
  boost::asio::signal_set stops(http.context(), SIGINT, SIGTERM);
  boost::asio::steady_timer drained(http.context());
  // With the default delivery timeout of 20 seconds the drain may last 25. The value comes from
  // the options at start, not from a reload.
  const auto drainLimit = milliseconds(options->deliveryTimeoutSeconds) + std::chrono::seconds(5);
  // Looks every 20 ms whether the connections are gone, and stops the server at `until` even if
  // some remain. The pending reload wait is cancelled first.
  std::function<void(std::chrono::steady_clock::time_point)> awaitDrained =
      [&](std::chrono::steady_clock::time_point until) {
        if (http.connections() == 0 || std::chrono::steady_clock::now() >= until) {
          reloads.cancel();
          return http.stop();
        }
        drained.expires_after(std::chrono::milliseconds(20));
        // `until` is copied because the parameter no longer exists when the timer fires;
        // awaitDrained itself lives in main.
        drained.async_wait([&, until](const boost::system::error_code&) { awaitDrained(until); });
      };
  // Armed only once: a second SIGINT or SIGTERM during the drain is caught by the set but starts
  // nothing and does not cut the drain short.
  stops.async_wait([&](const boost::system::error_code& waited, int) {
    if (waited) return;
    http.drain();
    mail->stop();
    awaitDrained(std::chrono::steady_clock::now() + drainLimit);
  });

  // Comes after both signal waits are armed and the first handler exists, as requests can arrive
  // from here on.
  http.start(*handlers.front(), options->threads);
  std::printf("listening on %s:%u\n", http.address().c_str(), unsigned(http.port()));
  // Output to a pipe or file is buffered, so without the flush a program waiting for this line
  // might not see it.
  std::fflush(stdout);

  // Blocks until the server has been stopped, after which the locals used by the callbacks may go.
  http.join();
  // The queue's deliveries use libcurl, so it is destroyed before the global cleanup.
  mail.reset();
  curl_global_cleanup();
  std::printf("stopped\n");
  return 0;
}
