/*
 * Turns the command line, with any settings files it names, into checked ServerOptions.
 * makeParser() ties each option to a callback that checks its value and stores it; a bad value
 * throws, and parse() turns that into an exit status and a message. Words from the settings files
 * are put before the command line and the last value wins, so the command line overrides the
 * files. Defaults that depend on the program's folder are set before parsing, and the options that
 * must be given are checked after it.
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

#include "platform/base/InstalledData.h"
#include "server/RedisLimit.h"
#include "server/SettingsFile.h"
#include "server/Validation.h"

namespace server {

namespace {

// The address is written into pages and e-mails, so characters that could end an attribute or a
// tag are refused, as are "?" and "#", after which an added path would no longer be a path.
bool isWebBase(const std::string& url) {
  // `start` is the length of the scheme, and 0 stands for a missing one. The comparison is exact,
  // so a scheme in capitals is refused.
  size_t start = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (!start || url.size() == start) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '?' ||
        c == '#')
      return false;
  size_t hostEnd = url.find('/', start);
  // Without a slash the host runs to the end, and npos is passed on as the length. A slash right
  // after the scheme leaves an empty host, which is refused below.
  std::string host = url.substr(start, hostEnd == std::string::npos ? hostEnd : hostEnd - start);
  return !host.empty() && host.find('@') == std::string::npos;
}

// smtp:// or smtps:// and a host, without user or password: the password comes from the
// environment, never from a command line that every user of the machine can read.
bool isRelayUrl(const std::string& url, std::string* error) {
  // `error` is written without a check for null, so callers pass a string. As above, 0 stands for
  // a missing scheme.
  size_t start = url.rfind("smtps://", 0) == 0 ? 8 : url.rfind("smtp://", 0) == 0 ? 7 : 0;
  if (!start || url.size() == start) {
    *error = "--smtp takes smtp://HOST[:PORT] or smtps://HOST[:PORT]";
    return false;
  }
  size_t hostEnd = url.find('/', start);
  // Looks for "@" in the host part alone; one in a later path does not matter.
  if (url.substr(start, hostEnd == std::string::npos ? hostEnd : hostEnd - start).find('@') !=
      std::string::npos) {
    *error = "--smtp takes no user or password; set SOLTARIN_SMTP_USER and SOLTARIN_SMTP_PASSWORD";
    return false;
  }
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) {
      *error = "--smtp holds a space or a control character";
      return false;
    }
  return true;
}

// Plain digits within `low` and `high`, both included. Leading zeros pass, a sign or a space does
// not.
std::optional<long> number(const std::string& text, long low, long high) {
  // Nine digits reach 999999999, which fits even a 32-bit long, so the sum below cannot overflow
  // before the range is checked.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// ValidationError is a CLI::ParseError, which parse() catches and reports. Since this does not
// return, callers may use an optional's value right after their check.
[[noreturn]] void refuse(std::string text) {
  throw CLI::ValidationError(std::move(text));
}

double seconds(const std::string& value, double low, double high, const char* mistake) {
  char* end = nullptr;
  double parsed = std::strtod(value.c_str(), &end);
  // `*end` catches trailing text such as "10s". An empty value needs its own test, because strtod
  // then stops at the closing null. The range is written as a negation so that "nan", which
  // compares false with everything, is refused too.
  if (value.empty() || *end || !(parsed >= low && parsed <= high)) refuse(mistake);
  return parsed;
}

// Printed below the options in the help. Its exit statuses have to agree with those parse() sets.
constexpr const char* kFooter =
    "SMTP login, when the relay needs one: SOLTARIN_SMTP_USER, SOLTARIN_SMTP_PASSWORD; Redis\n"
    "password: SOLTARIN_REDIS_PASSWORD. SIGHUP reopens the access log and reads the settings\n"
    "again (the address, port, relay, Redis, threads and connection caps take a restart);\n"
    "SIGTERM answers the requests under way and stops.\n"
    "Exit status: 0 when stopped by SIGTERM or SIGINT (and for --help, --version); 1 when it\n"
    "cannot start (its data, its folders, the port); 2 for a mistake on the command line.";

// Each option's value goes through the same checks as before CLI11 took over the command line;
// a value given twice (in the settings file, then on the command line) is the last one.
std::unique_ptr<CLI::App> makeParser(ServerOptions& o) {
  // The callbacks keep a reference to `o`, so the options must outlive the parser.
  auto app = std::make_unique<CLI::App>(
      "The maker's web server of the Soltarin oracle cards: the published files, "
      "the page of a shared card, the card pictures and readings sent by e-mail.",
      "soltarin-server");
  app->footer(kFooter);
  app->set_version_flag("-V,--version", std::string("soltarin-server ") + SOLTARIN_SERVER_VERSION,
                        "Print the version and exit");
  app->set_help_flag("-h,--help", "Print this help and exit");
  // Unknown words are collected instead of thrown, and parse() words the message for the first of
  // them.
  app->allow_extras();
  // Set before the options are added, because CLI11 copies these defaults into an option when it
  // is created.
  app->option_defaults()->take_last();
  // Takes the value as text, so the checks and their messages are the ones in this file and not
  // CLI11's conversions.
  auto valued = [&](const char* name, const char* type, const char* text,
                    std::function<void(const std::string&)> take) {
    app->add_option_function<std::string>(
           name, [take = std::move(take)](const std::string& value) { take(value); }, text)
        ->type_name(type);
  };

  valued("--port", "N", "Port to listen on; 0 takes a free one (default 8080)",
         [&](const std::string& v) {
           // Port 0 is allowed; the port really bound is then known later and is passed to
           // defaultBaseUrl().
           auto port = number(v, 0, 65535);
           if (!port) refuse("--port takes a number from 0 to 65535");
           o.port = static_cast<unsigned short>(*port);
         });
  // Not marked as required here; parse() checks it once the words of all sources are read.
  valued("--root", "DIR", "The published files: dlc/, more-apps/, the author's pages (needed)",
         [&](const std::string& v) { o.root = v; });
  valued("--outbox", "DIR", "Where e-mails are written as .eml files without a relay (needed)",
         [&](const std::string& v) { o.outbox = v; });
  valued("--smtp", "URL", "The relay: smtp://HOST[:PORT] (STARTTLS) or smtps://HOST[:PORT]",
         [&](const std::string& v) {
           std::string why;
           if (!isRelayUrl(v, &why)) refuse(why);
           o.smtpUrl = v;
         });
  valued("--address", "A", "Address to listen on (default 127.0.0.1)", [&](const std::string& v) {
    boost::system::error_code ec;
    // With an error code this overload reports a bad address there instead of throwing.
    boost::asio::ip::make_address(v, ec);
    if (ec) refuse("--address takes an IP address");
    o.address = v;
  });
  valued("--base-url", "URL", "Public address written into pages and e-mails (default http://A:N/)",
         [&](const std::string& v) {
           if (!isWebBase(v)) refuse("--base-url takes an http:// or https:// address");
           // The slash at the end lets relative paths be added directly. `v` is not empty, as
           // isWebBase() has passed it.
           o.baseUrl = v.back() == '/' ? v : v + "/";
         });
  valued("--mail-from", "ADDRESS", "Sender of the e-mails (default readings@localhost)",
         [&](const std::string& v) {
           if (!Validation::isEmailAddress(v)) refuse("--mail-from takes an e-mail address");
           o.mailFrom = v;
         });
  valued("--data", "DIR",
         "Deck texts and reading catalogue (default: server-data/ found from the "
         "program's place)",
         [&](const std::string& v) { o.dataFolder = v; });
  valued("--pictures", "DIR", "Card pictures (default: Assets/ found from the program's place)",
         [&](const std::string& v) { o.picturesFolder = v; });
  valued("--threads", "N", "Event loops answering requests, 1 to 64 (default: one a core)",
         [&](const std::string& v) {
           // The same bounds as defaultThreads() uses.
           auto threads = number(v, 1, 64);
           if (!threads) refuse("--threads takes a number from 1 to 64");
           o.threads = size_t(*threads);
         });
  valued("--mails-per-hour", "N",
         "E-mails a client may send in an hour, 0 for no limit (default 20)",
         [&](const std::string& v) {
           // 0 passes the range check and is stored as it is, meaning no limit.
           auto mails = number(v, 0, 1000000);
           if (!mails) refuse("--mails-per-hour takes a number (0: no limit)");
           o.mailsPerHour = size_t(*mails);
         });
  // Unlike the other options this one adds up: take_all() lifts the rule that the last value wins,
  // so proxies from a settings file and from the command line are all kept. Without
  // allow_extra_args(false) a list option would also swallow the words that follow its value.
  app->add_option_function<std::vector<std::string>>(
         "--trusted-proxy",
         [&o](const std::vector<std::string>& values) {
           for (const auto& v : values) {
             boost::system::error_code ec;
             auto address = boost::asio::ip::make_address(v, ec);
             if (ec) refuse("--trusted-proxy takes an IP address");
             // Stored in the library's own spelling, so two ways of writing one IPv6 address
             // become a single entry.
             o.trustedProxies.insert(address.to_string());
           }
         },
         "A proxy whose X-Real-IP names the client; may be given more than once")
      ->type_name("ADDRESS")
      ->take_all()
      ->allow_extra_args(false);
  valued("--request-timeout", "SECONDS",
         "Time a request may take to arrive, 0.01 to 3600 (default 10)", [&](const std::string& v) {
           o.requestTimeoutSeconds =
               seconds(v, 0.01, 3600, "--request-timeout takes seconds from 0.01 to 3600");
         });
  app->add_flag_callback(
      "--access-log", [&o] { o.accessLog = true; },
      "A line a request on the standard output: time, client, method, path "
      "without its query, status, bytes, duration");
  valued("--access-log-file", "FILE", "The access log in FILE (reopened on SIGHUP)",
         [&](const std::string& v) {
           // Naming a file turns the log on, without --access-log beside it.
           o.accessLog = true;
           o.accessLogFile = v;
         });
  valued("--redis", "URL",
         "redis://HOST[:PORT][/DB] or unix:/PATH: the e-mail counts every instance shares "
         "(default: counted in this process)",
         [&](const std::string& v) {
           std::string why;
           // Parsed just for the check; the text is kept and the endpoint is dropped.
           if (!RedisLimit::parseUrl(v, &why)) refuse(why);
           o.redisUrl = v;
         });
  valued("--delivery-timeout", "SECONDS",
         "An e-mail not handed to the relay by then is given up, 0.1 to 600 (default 20)",
         [&](const std::string& v) {
           // Fractions are allowed, such as 0.5 for half a second.
           o.deliveryTimeoutSeconds =
               seconds(v, 0.1, 600, "--delivery-timeout takes seconds from 0.1 to 600");
         });
  valued("--connections-per-client", "N", "Connections of one client at once (default 256)",
         [&](const std::string& v) {
           auto connections = number(v, 1, 100000);
           if (!connections) refuse("--connections-per-client takes a number from 1 to 100000");
           o.connectionsPerClient = size_t(*connections);
         });
  // Read before the rest (see parse()); named here for the help and the checks.
  valued("--settings", "FILE",
         "Settings as SOLTARIN_NAME=value lines, read before the command line",
         [](const std::string&) {});
  return app;
}

}  // namespace

// The parser needs options to refer to, so a throwaway object stands in; nothing is parsed into
// it.
std::string ServerOptions::help() {
  ServerOptions o;
  return makeParser(o)->help();
}

// hardware_concurrency() may return 0 when the number is unknown, which becomes 1; a machine with
// 96 cores gets 64.
size_t ServerOptions::defaultThreads() {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 64);
}

// Gives nothing both for mistakes and for --help or --version; `exitStatus` tells them apart, and
// `message` is the text to print.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& commandLine,
                                                  const std::string& executableFolder,
                                                  int& exitStatus, std::string& message) {
  // Declared before the parser, whose callbacks write into this very object.
  ServerOptions options;
  auto app = makeParser(options);
  auto mistake = [&](const std::string& text) -> std::optional<ServerOptions> {
    exitStatus = EXIT_USAGE;
    message = "soltarin-server: " + text + "\n" + app->help();
    return std::nullopt;
  };
  // The settings file's options come first, so that the command line's own win.
  std::vector<std::string> arguments;
  // Searches by hand because the files must be read before CLI11 sees any word. Several files are
  // taken in the order given, so a later one overrides an earlier one.
  for (size_t i = 0; i < commandLine.size(); ++i) {
    std::string file;
    // As the last word, without a file after it, "--settings" is passed over here and left to
    // CLI11 to report.
    if (commandLine[i] == "--settings" && i + 1 < commandLine.size())
      file = commandLine[i + 1];
    else if (commandLine[i].starts_with("--settings="))
      file = commandLine[i].substr(11);
    else
      continue;
    // With several files the last one named is remembered.
    options.settingsFile = file;
    std::string error;
    auto fromFile = SettingsFile::read(file, &error);
    if (!fromFile) return mistake(error);
    arguments.insert(arguments.end(), fromFile->begin(), fromFile->end());
  }
  // The whole command line is added, --settings included, which is why the parser knows that
  // option with an empty callback.
  arguments.insert(arguments.end(), commandLine.begin(), commandLine.end());
  // Beside the program in a build folder, in the installed data folder once installed.
  options.dataFolder =
      platform::InstalledData::folderHolding(executableFolder, "server-data") + "/server-data";
  // Set before parsing, as is the data folder, so that --pictures and --data can replace them.
  options.picturesFolder =
      platform::InstalledData::folderHolding(executableFolder, "Assets") + "/Assets";
  try {
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Help and version are ParseErrors as well in CLI11, so their handlers must stand before the
    // general one, or they would end as usage mistakes.
    exitStatus = EXIT_OK;
    message = app->help();
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    exitStatus = EXIT_OK;
    message = std::string(e.what()) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Reached for refuse() as well as for CLI11's own complaints, such as a missing value.
    return mistake(e.what());
  }
  // Reports the first leftover word; a leading dash decides whether it is called an option.
  if (std::vector<std::string> left = app->remaining(); !left.empty()) {
    const std::string& word = left.front();
    return mistake((word.starts_with("-") ? "unknown option " : "unexpected ") + word);
  }
  // Checked this late so that a settings file can supply them and --help works without them.
  if (options.root.empty()) return mistake("--root is needed");
  if (options.outbox.empty()) return mistake("--outbox is needed");
  exitStatus = EXIT_OK;
  message.clear();
  return options;
}

// For callers that want a single line: runs the other parse() and drops the exit status.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  const std::string& executableFolder,
                                                  std::string* error) {
  int status = EXIT_OK;
  std::string message;
  auto options = parse(arguments, executableFolder, status, message);
  if (!options && error) {
    // The message goes on with the whole help, so its first line is taken and the program's name
    // removed: "soltarin-server: --root is needed" becomes "--root is needed".
    std::string line = message.substr(0, message.find('\n'));
    const std::string lead = "soltarin-server: ";
    *error = line.starts_with(lead) ? line.substr(lead.size()) : line;
  }
  return options;
}

// Takes the bound port rather than the option, which may be 0.
std::string ServerOptions::defaultBaseUrl(unsigned short boundPort) const {
  boost::system::error_code ec;
  auto ip = boost::asio::ip::make_address(address, ec);
  std::string host = address;
  if (!ec && ip.is_unspecified()) host = ip.is_v6() ? "::1" : "127.0.0.1";
  // An IPv6 host needs brackets in a URL, or its colons would run into the port: "::" with port
  // 8080 ends in "[::1]:8080/".
  if (!ec && ip.is_v6()) host = "[" + (ip.is_unspecified() ? std::string("::1") : address) + "]";
  return "http://" + host + ":" + std::to_string(boundPort) + "/";
}

}  // namespace server
