/*
 * Turns settings text into the argument list that the same options would make on a command line,
 * so both can go through one option parser. Each line is trimmed, split at its first '=' and freed
 * of quotes, then its name is looked up in fixed tables of flags, options with a value, and
 * logins. The first bad line ends the work with its number in the error, and no partial list is
 * returned.
 */
#include "server/SettingsFile.h"

#include <fstream>
#include <set>
#include <sstream>

namespace server {

namespace {

// Strips '\r' as well, so a file with CRLF line ends gives the same values.
std::string trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

const std::set<std::string>& flags() {
  static const std::set<std::string> names = {"access-log"};
  return names;
}

const std::set<std::string>& valued() {
  static const std::set<std::string> names = {
      "address",         "port",           "root",          "outbox",
      "smtp",            "base-url",       "mail-from",     "data",
      "pictures",        "threads",        "mails-per-hour", "trusted-proxy",
      "request-timeout", "redis",          "delivery-timeout", "access-log-file",
      "connections-per-client"};
  return names;
}

const std::set<std::string>& secrets() {
  static const std::set<std::string> names = {"SOLTARIN_SMTP_USER", "SOLTARIN_SMTP_PASSWORD",
                                              "SOLTARIN_REDIS_PASSWORD"};
  return names;
}

}  // namespace

std::optional<std::vector<std::string>> SettingsFile::read(const std::string& path,
                                                           std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the settings " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // An empty file gives an empty list, which is a success and not the same as nothing.
  auto arguments = parse(text.str(), error);
  if (!arguments && error) *error = path + ": " + *error;
  return arguments;
}

std::optional<std::vector<std::string>> SettingsFile::parse(const std::string& text,
                                                            std::string* error) {
  std::vector<std::string> arguments;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("not NAME=value");
    const std::string name = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    // Quotes go after the trimming, so spaces inside them are kept. The size check stops a lone
    // quote from counting as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // Must come before the prefix and table checks, which would refuse a login as an unknown
    // setting.
    if (secrets().count(name)) continue;
    if (name.rfind("SOLTARIN_", 0) != 0) return fail("unknown setting " + name);
    std::string option;
    // 9 is the length of "SOLTARIN_": SOLTARIN_BASE_URL leaves BASE_URL, which becomes base-url.
    for (char c : name.substr(9))
      option += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    if (flags().count(option)) {
      // A "no" adds no argument, because a flag is given by its presence alone.
      if (value == "yes" || value == "true" || value == "1")
        arguments.push_back("--" + option);
      else if (value != "no" && value != "false" && value != "0")
        return fail(name + " takes yes or no");
    } else if (valued().count(option)) {
      if (option == "trusted-proxy") {
        std::istringstream words(value);
        // Repeats the option for each word: two proxies make four arguments, an empty value makes
        // none.
        for (std::string word; words >> word;) {
          arguments.push_back("--" + option);
          arguments.push_back(word);
        }
      } else {
        arguments.push_back("--" + option);
        arguments.push_back(value);
      }
    } else {
      return fail("unknown setting " + name);
    }
  }
  return arguments;
}

}  // namespace server
