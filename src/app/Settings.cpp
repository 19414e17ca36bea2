/*
 * Answers questions about the product's addresses, titles and limits from one Config section held
 * by the current ServiceOwner. Loading goes from path to text to JSON object, then entry by entry
 * through small helpers that overwrite a value only when the new one passes its check, so a bad
 * entry costs only itself. The command-line setters write to the same section, so whichever of
 * file and command line is applied last wins. Getters build their answer at the time of the call
 * and return copies, which do not follow later changes.
 */
#include "app/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "larkmoss/tools/ServiceOwner.h"
#include "platform/base/RegularFile.h"
#include "platform/base/StringHelpers.h"
#include "platform/io/AppPaths.h"

namespace app {

namespace {

// Two forms are relied on when addresses are joined, and these defaults must keep them too:
// serverBasePath ends in "/", while the two web hosts do not.
struct Config {
  std::string serverBasePath = "http://127.0.0.1:8080/";
  std::string moreAppsPath = "more-apps/";
  // Pages of the maker's server, below its address, unless a full web address is configured.
  std::string officialPage = "maren-solvik/";
  std::string newsletterPage = "maren-solvik/newsletter/";
  std::string appleAppId = "000000000";
  std::string fbAppTitle = "the \"Soltarin\" mobile app by Maren Solvik";
  std::string twitterAppTitle = "\"Soltarin\" by @MarenSolvik";
  std::string makerHandle = "@Larkmoss";
  std::string facebookWebHost = "https://www.facebook.com";
  std::string twitterWebHost = "https://twitter.com";
  std::string supportEmail = "support@larkmoss.example";
  std::string supportKeyword = "SUPPORT";
  std::vector<std::string> supportedLocales = {"en"};
  double httpConnectTimeoutSeconds = 3;
  double httpTimeoutSeconds = 30;
  // Unset means that the language reported by the system is used.
  std::optional<std::string> localeOverride;
  bool plainHttpServer = false;
};

// Looked up through the current owner at each call rather than cached, so the values follow
// whichever owner is current.
Config& config() {
  return larkmoss::tools::ServiceOwner::current().configuration().section<Config>();
}

std::string withFinalSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

std::string withoutFinalSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// A relative path below the server: no scheme, no "..", nothing that leaves the address.
bool isServerPath(const std::string& path) {
  // The two dots are refused anywhere, so a name such as "a..b" fails as well as a real parent
  // step.
  if (path.find("..") != std::string::npos || path.find("://") != std::string::npos) return false;
  // The base already ends in "/", so a leading one would double it.
  if (!path.empty() && path.front() == '/') return false;
  // Read as unsigned so that bytes of 0x80 and above pass; as negative signed values they would
  // count as below the space and be refused.
  for (unsigned char c : path)
    if (c <= ' ' || c == 0x7f || c == '\\' || c == '?' || c == '#') return false;
  // An empty path passes. takePage excludes it itself, but moreAppsPath may be empty, and
  // MORE_APPS_PAGE is then the base address.
  return true;
}

// The result points into the given object, so it must not outlive that object or be kept across a
// change to it. A missing key and a value that is not a string both give null.
const std::string* textEntry(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

// An empty string is taken like any other, so a settings file can blank such a value.
void takeText(const nlohmann::json& object, const char* key, std::string& into) {
  if (const std::string* value = textEntry(object, key)) into = *value;
}

// Seconds above 0 and up to the cap; anything else leaves the value as it was.
void takeSeconds(const nlohmann::json& object, const char* key, double& into) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return;
  double value = it->get<double>();
  if (value > 0 && value <= Settings::MAX_HTTP_TIMEOUT_SECONDS) into = value;
}

// Leaves the target untouched when the entry is missing or refused; loadFromText depends on this
// to tell from an empty string that nothing was taken.
void takeAddress(const nlohmann::json& object, const char* key, std::string& into) {
  if (const std::string* value = textEntry(object, key))
    if (Settings::isWebAddress(*value)) into = *value;
}

// A web address, or a path below the maker's server (no ":", which would read as a scheme).
void takePage(const nlohmann::json& object, const char* key, std::string& into) {
  if (const std::string* value = textEntry(object, key))
    if (Settings::isWebAddress(*value) ||
        (!value->empty() && isServerPath(*value) && value->find(':') == std::string::npos))
      into = *value;
}

std::string serverPage(const std::string& page) {
  return Settings::isWebAddress(page) ? page : config().serverBasePath + page;
}

}  // namespace

std::string Settings::SERVER_BASE_PATH() {
  const std::string& base = config().serverBasePath;
  if (config().plainHttpServer && platform::StringHelpers::startsWith(base, "https://"))
    return "http://" + base.substr(8);
  return base;
}

std::string Settings::SECURE_SERVER_BASE_PATH() {
  return config().serverBasePath;
}

std::string Settings::SERVER_PATH() {
  return config().serverBasePath + APPLICATION_PATH;
}

std::string Settings::MORE_APPS_PAGE() {
  return config().serverBasePath + config().moreAppsPath;
}

std::string Settings::OFFICIAL_PAGE() {
  return serverPage(config().officialPage);
}
std::string Settings::NEWSLETTER_PAGE() {
  return serverPage(config().newsletterPage);
}
std::string Settings::APPLE_APP_ID() {
  return config().appleAppId;
}
std::string Settings::FB_APP_TITLE() {
  return config().fbAppTitle;
}
std::string Settings::TWITTER_APP_TITLE() {
  return config().twitterAppTitle;
}
std::string Settings::MAKER_HANDLE() {
  return config().makerHandle;
}
std::string Settings::FACEBOOK_WEB_HOST() {
  return config().facebookWebHost;
}
std::string Settings::TWITTER_WEB_HOST() {
  return config().twitterWebHost;
}
std::string Settings::SUPPORT_EMAIL() {
  return config().supportEmail;
}
std::string Settings::SUPPORT_KEYWORD() {
  return config().supportKeyword;
}
std::vector<std::string> Settings::supportedLocales() {
  return config().supportedLocales;
}
platform::HttpOptions Settings::httpOptions() {
  platform::HttpOptions options;
  // Rounds to whole milliseconds, with 1 as the floor: 2.5 gives 2500, and 0.0004, a valid
  // setting, gives 1 instead of 0.
  auto ms = [](double seconds) {
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
  };
  options.connectTimeout = ms(config().httpConnectTimeoutSeconds);
  options.totalTimeout = ms(config().httpTimeoutSeconds);
  return options;
}

std::optional<std::string> Settings::localeOverride() {
  return config().localeOverride;
}

std::string Settings::defaultSettingsPath() {
  return platform::AppPaths::shared().resolve("Assets/settings.json");
}

bool Settings::loadDefault() {
  return load(defaultSettingsPath());
}

bool Settings::load(const std::string& pPath) {
  std::string text, error;
  // Any status but Ok ends here with the configuration untouched, and the error text is dropped.
  if (platform::RegularFile::read(pPath, text, error) != platform::RegularFile::Status::Ok)
    return false;
  return loadFromText(text);
}

bool Settings::loadFromText(const std::string& pJson) {
  // The false turns off exceptions: malformed text yields a discarded value, tested on the next
  // line.
  nlohmann::json object = nlohmann::json::parse(pJson, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return false;
  // Nothing has been changed before this point. From here refused entries are skipped silently, so
  // the result is true even if none was usable.
  Config& c = config();
  // Goes through the setter for its address check and final slash; a refused address leaves the
  // current one.
  if (const std::string* base = textEntry(object, "serverBasePath")) setServerBasePath(*base);
  if (const std::string* path = textEntry(object, "moreAppsPath"))
    if (isServerPath(*path)) c.moreAppsPath = *path;
  takePage(object, "officialPage", c.officialPage);
  takePage(object, "newsletterPage", c.newsletterPage);
  takeText(object, "appleAppId", c.appleAppId);
  takeText(object, "fbAppTitle", c.fbAppTitle);
  takeText(object, "twitterAppTitle", c.twitterAppTitle);
  takeText(object, "makerHandle", c.makerHandle);
  // Collects a new host apart from the stored one, so the slashes are stripped only from an
  // address that was accepted.
  std::string host;
  takeAddress(object, "facebookWebHost", host);
  if (!host.empty()) c.facebookWebHost = withoutFinalSlash(host);
  // Without this, the Facebook address would be taken for Twitter whenever the Twitter entry is
  // missing or refused.
  host.clear();
  takeAddress(object, "twitterWebHost", host);
  if (!host.empty()) c.twitterWebHost = withoutFinalSlash(host);
  takeText(object, "supportEmail", c.supportEmail);
  takeSeconds(object, "httpConnectTimeoutSeconds", c.httpConnectTimeoutSeconds);
  takeSeconds(object, "httpTimeoutSeconds", c.httpTimeoutSeconds);
  if (const std::string* keyword = textEntry(object, "supportKeyword"))
    if (!keyword->empty()) c.supportKeyword = *keyword;
  auto locales = object.find("supportedLocales");
  if (locales != object.end() && locales->is_array()) {
    // Gathered separately and then swapped in whole, so the file's list replaces the current one
    // instead of adding to it. Order and duplicates are kept.
    std::vector<std::string> list;
    for (const auto& item : *locales)
      if (item.is_string() && isLanguageCode(item.get<std::string>()))
        list.push_back(item.get<std::string>());
    // English is the fallback of every lookup, so it is always among them.
    if (list.empty()) list.push_back("en");
    c.supportedLocales = std::move(list);
  }
  return true;
}

bool Settings::setServerBasePath(const std::string& pUrl) {
  if (!isWebAddress(pUrl)) return false;
  config().serverBasePath = withFinalSlash(pUrl);
  return true;
}

// A refused code keeps any earlier override. ApplicationManager reads the override in its
// constructor, so a call made later does not alter its systemLocale.
bool Settings::setLocale(const std::string& pCode) {
  if (!isLanguageCode(pCode)) return false;
  config().localeOverride = pCode;
  return true;
}

void Settings::setPlainHttpServer(bool pPlainHttp) {
  config().plainHttpServer = pPlainHttp;
}

void Settings::resetToDefaults() {
  // Also clears the locale override and the plain-HTTP switch, which no settings file entry sets.
  config() = Config();
}

bool Settings::isWebAddress(const std::string& pUrl) {
  size_t hostStart;
  if (platform::StringHelpers::startsWith(pUrl, "https://"))
    hostStart = 8;
  else if (platform::StringHelpers::startsWith(pUrl, "http://"))
    hostStart = 7;
  else
    return false;
  for (unsigned char c : pUrl)
    if (c <= ' ' || c == 0x7f || c == '\\' || c == '"' || c == '<' || c == '>') return false;
  size_t hostEnd = pUrl.find_first_of("/?#", hostStart);
  std::string host = pUrl.substr(
      hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  // No user part: "http://good.example@elsewhere/" would send everything to "elsewhere".
  return !host.empty() && host.find('@') == std::string::npos && host.front() != ':';
}

bool Settings::isLanguageCode(const std::string& pCode) {
  if (pCode.empty() || pCode.size() > 16) return false;
  size_t i = 0;
  while (i < pCode.size() && std::isalpha(static_cast<unsigned char>(pCode[i]))) ++i;
  // The loop above counted the leading letters; the language part must have two or three, so "e"
  // and "english" both fail.
  if (i < 2 || i > 3) return false;
  while (i < pCode.size()) {
    if (pCode[i] != '-' && pCode[i] != '_') return false;
    // Steps over the separator first, so start marks the part itself. For "pt-BR" start is 3 and i
    // ends at 5; for "en-" both are 3 and the code is refused as having an empty part.
    size_t start = ++i;
    while (i < pCode.size() && std::isalnum(static_cast<unsigned char>(pCode[i]))) ++i;
    if (i == start) return false;
  }
  return true;
}

}  // namespace app
