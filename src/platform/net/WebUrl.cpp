#include "platform/net/WebUrl.h"

#include <strings.h>

#include <memory>

namespace platform {

namespace {
bool hasPrefixNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// What needs no parser: most strings that are no web address are refused without opening
// the library.
bool hasHttpForm(const std::string& url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // The prefix test keeps the parser from guessing or normalising a scheme of its own.
  return hasPrefixNoCase(url, "http://") || hasPrefixNoCase(url, "https://");
}
}  // namespace

bool WebUrl::isHttpUrl(const std::string& url) {
  if (!hasHttpForm(url)) return false;
  const CurlLibrary::Api* curl = CurlLibrary::shared().open();
  return curl && isHttpUrl(url, *curl);
}

bool WebUrl::isHttpUrl(const std::string& url, const CurlLibrary::Api& curl) {
  if (!hasHttpForm(url)) return false;
  std::unique_ptr<CURLU, decltype(curl.curl_url_cleanup)> parsed(curl.curl_url(),
                                                                 curl.curl_url_cleanup);
  if (!parsed || curl.curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  char* host = nullptr;
  if (curl.curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) {
    return false;
  }
  bool ok = host[0] != '\0';
  curl.curl_free(host);
  return ok;
}

}  // namespace platform
