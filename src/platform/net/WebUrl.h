#pragma once

#include <string>

#include "platform/net/CurlLibrary.h"

namespace platform {

// The one test of what counts as a web address for requests and for the browser.
class WebUrl {
 public:
  // An absolute http or https URL with a host and no spaces or control characters. Opens the
  // shared libcurl on the calling thread if it is not open yet; false when it cannot be.
  static bool isHttpUrl(const std::string& url);
  // The same, parsed by a library already open.
  static bool isHttpUrl(const std::string& url, const CurlLibrary::Api& curl);
};

}  // namespace platform
