#include "server/ServerOptions.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <thread>

#include "platform/base/InstalledData.h"
#include "server/RedisLimit.h"
#include "server/SettingsFile.h"
#include "server/Validation.h"

namespace server {

namespace {

bool isWebBase(const std::string& url) {
  size_t start = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (!start || url.size() == start) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '?' ||
        c == '#')
      return false;
  size_t hostEnd = url.find('/', start);
  std::string host = url.substr(start, hostEnd == std::string::npos ? hostEnd : hostEnd - start);
  return !host.empty() && host.find('@') == std::string::npos;
}

// smtp:// or smtps:// and a host, without user or password: the password comes from the
// environment, never from a command line that every user of the machine can read.
bool isRelayUrl(const std::string& url, std::string* error) {
  size_t start = url.rfind("smtps://", 0) == 0 ? 8 : url.rfind("smtp://", 0) == 0 ? 7 : 0;
  if (!start || url.size() == start) {
    *error = "--smtp takes smtp://HOST[:PORT] or smtps://HOST[:PORT]";
    return false;
  }
  size_t hostEnd = url.find('/', start);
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

std::optional<long> number(const std::string& text, long low, long high) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

const char* ServerOptions::usage() {
  return "usage: soltarin-server --port N --root DIR --outbox DIR [--smtp URL] [--address A]\n"
         "         [--base-url URL] [--mail-from ADDRESS] [--data DIR] [--pictures DIR]\n"
         "         [--threads N] [--mails-per-hour N] [--trusted-proxy ADDRESS]...\n"
         "         [--request-timeout SECONDS] [--access-log] [--access-log-file FILE]\n"
         "         [--redis redis://HOST[:PORT][/DB] | unix:/PATH] [--delivery-timeout SECONDS]\n"
         "         [--connections-per-client N] [--settings FILE]\n"
         "SMTP login, when the relay needs one: SOLTARIN_SMTP_USER, SOLTARIN_SMTP_PASSWORD;\n"
         "Redis password: SOLTARIN_REDIS_PASSWORD. SIGHUP reopens the access log and reloads the\n"
         "settings; SIGTERM answers the requests under way and stops.\n";
}

size_t ServerOptions::defaultThreads() {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 64);
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& commandLine,
                                                  const std::string& executableFolder,
                                                  std::string* error) {
  ServerOptions options;
  std::vector<std::string> arguments;
  for (size_t i = 0; i + 1 < commandLine.size(); ++i)
    if (commandLine[i] == "--settings") {
      options.settingsFile = commandLine[i + 1];
      auto fromFile = SettingsFile::read(options.settingsFile, error);
      if (!fromFile) return std::nullopt;
      arguments = *fromFile;
    }
  arguments.insert(arguments.end(), commandLine.begin(), commandLine.end());
  // Beside the program in a build folder, in the installed data folder once installed.
  options.dataFolder =
      platform::InstalledData::folderHolding(executableFolder, "server-data") + "/server-data";
  options.picturesFolder =
      platform::InstalledData::folderHolding(executableFolder, "Assets") + "/Assets";
  auto fail = [&](std::string text) -> std::optional<ServerOptions> {
    *error = std::move(text);
    return std::nullopt;
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--access-log") {
      options.accessLog = true;
      continue;
    }
    if (i + 1 >= arguments.size()) return fail(name + " needs a value");
    const std::string& value = arguments[++i];
    if (name == "--port") {
      auto port = number(value, 0, 65535);
      if (!port) return fail("--port takes a number from 0 to 65535");
      options.port = static_cast<unsigned short>(*port);
    } else if (name == "--address") {
      boost::system::error_code ec;
      boost::asio::ip::make_address(value, ec);
      if (ec) return fail("--address takes an IP address");
      options.address = value;
    } else if (name == "--root") {
      options.root = value;
    } else if (name == "--outbox") {
      options.outbox = value;
    } else if (name == "--smtp") {
      if (!isRelayUrl(value, error)) return std::nullopt;
      options.smtpUrl = value;
    } else if (name == "--base-url") {
      if (!isWebBase(value)) return fail("--base-url takes an http:// or https:// address");
      options.baseUrl = value.back() == '/' ? value : value + "/";
    } else if (name == "--mail-from") {
      if (!Validation::isEmailAddress(value)) return fail("--mail-from takes an e-mail address");
      options.mailFrom = value;
    } else if (name == "--data") {
      options.dataFolder = value;
    } else if (name == "--pictures") {
      options.picturesFolder = value;
    } else if (name == "--threads") {
      auto threads = number(value, 1, 64);
      if (!threads) return fail("--threads takes a number from 1 to 64");
      options.threads = size_t(*threads);
    } else if (name == "--mails-per-hour") {
      auto mails = number(value, 0, 1000000);
      if (!mails) return fail("--mails-per-hour takes a number (0: no limit)");
      options.mailsPerHour = size_t(*mails);
    } else if (name == "--trusted-proxy") {
      boost::system::error_code ec;
      auto address = boost::asio::ip::make_address(value, ec);
      if (ec) return fail("--trusted-proxy takes an IP address");
      options.trustedProxies.insert(address.to_string());
    } else if (name == "--settings") {
      // Read above.
    } else if (name == "--access-log-file") {
      options.accessLog = true;
      options.accessLogFile = value;
    } else if (name == "--redis") {
      if (!RedisLimit::parseUrl(value, error)) return std::nullopt;
      options.redisUrl = value;
    } else if (name == "--connections-per-client") {
      auto connections = number(value, 1, 100000);
      if (!connections) return fail("--connections-per-client takes a number from 1 to 100000");
      options.connectionsPerClient = size_t(*connections);
    } else if (name == "--delivery-timeout") {
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || !(seconds >= 0.1 && seconds <= 600))
        return fail("--delivery-timeout takes seconds from 0.1 to 600");
      options.deliveryTimeoutSeconds = seconds;
    } else if (name == "--request-timeout") {
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || !(seconds >= 0.01 && seconds <= 3600))
        return fail("--request-timeout takes seconds from 0.01 to 3600");
      options.requestTimeoutSeconds = seconds;
    } else {
      return fail("unknown option " + name);
    }
  }
  if (options.root.empty()) return fail("--root is needed");
  if (options.outbox.empty()) return fail("--outbox is needed");
  return options;
}

std::string ServerOptions::defaultBaseUrl(unsigned short boundPort) const {
  boost::system::error_code ec;
  auto ip = boost::asio::ip::make_address(address, ec);
  std::string host = address;
  if (!ec && ip.is_unspecified()) host = ip.is_v6() ? "::1" : "127.0.0.1";
  if (!ec && ip.is_v6()) host = "[" + (ip.is_unspecified() ? std::string("::1") : address) + "]";
  return "http://" + host + ":" + std::to_string(boundPort) + "/";
}

}  // namespace server
