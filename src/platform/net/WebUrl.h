#pragma once

#include <string>

namespace platform {

// The one test of what counts as a web address for requests and for the browser.
class WebUrl {
 public:
  // An absolute http or https URL with a host and no spaces or control characters.
  static bool isHttpUrl(const std::string& url);
};

}  // namespace platform
