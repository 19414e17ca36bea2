#include "platform/net/WebUrl.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace platform {

namespace {
bool hasPrefixNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}
}  // namespace

bool WebUrl::isHttpUrl(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // The prefix test keeps the parser from guessing or normalising a scheme of its own.
  if (!hasPrefixNoCase(url, "http://") && !hasPrefixNoCase(url, "https://")) return false;

  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  char* host = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return false;
  bool ok = host[0] != '\0';
  curl_free(host);
  return ok;
}

}  // namespace platform
