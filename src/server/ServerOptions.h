#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server {

// The command line of soltarin-server.
struct ServerOptions {
  std::string address = "127.0.0.1";
  unsigned short port = 8080;
  std::string root;    // the published files: dlc/, more-apps/, the author's pages
  std::string outbox;  // where e-mails go when there is no relay
  std::string smtpUrl;
  std::string baseUrl;         // the public address written into pages and e-mails
  std::string dataFolder;      // deck texts and reading catalogue
  std::string picturesFolder;  // Card-01.jpg ... Card-44.jpg
  std::string mailFrom = "readings@localhost";
  size_t threads = defaultThreads();
  size_t mailsPerHour = 20;
  double requestTimeoutSeconds = 10;
  std::set<std::string> trustedProxies;
  bool accessLog = false;
  std::string accessLogFile;  // "" for the standard output
  std::string redisUrl;       // the shared e-mail counts; "" to count in this process
  double deliveryTimeoutSeconds = 20;
  size_t connectionsPerClient = 256;
  std::string settingsFile;

  // One thread a core: requests are short and CPU-bound, and the machine is the server's.
  static size_t defaultThreads();

  // Exit statuses of the program.
  static constexpr int EXIT_OK = 0;
  static constexpr int EXIT_CANNOT_RUN = 1;
  static constexpr int EXIT_USAGE = 2;

  // `--settings FILE` reads the settings of FILE first (SettingsFile); the command line wins.
  // `executableFolder` gives the defaults of the data and pictures folders. Nothing when the
  // command line asks for no run: then `exitStatus` is EXIT_OK and `message` the text for the
  // standard output (--help, --version), or EXIT_USAGE and the mistake on its first line,
  // followed by the usage, for the error output.
  static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments,
                                            const std::string& executableFolder, int& exitStatus,
                                            std::string& message);
  // The same where only a run makes sense (the settings read again): nothing and `error` set
  // for a mistake, without the usage.
  static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments,
                                            const std::string& executableFolder,
                                            std::string* error);
  // The text of --help.
  static std::string help();
  // The base address when none is given: the listening address and port.
  std::string defaultBaseUrl(unsigned short boundPort) const;
};

}  // namespace server
