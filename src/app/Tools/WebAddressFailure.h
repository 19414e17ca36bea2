#pragma once

#include <string>

namespace app {

// What the user is told when a web address cannot be opened (no browser, no opener, or an
// opener that failed): one short dialog naming the address, and one line on the terminal.
class WebAddressFailure {
 public:
  // Makes every failed open of a web address report itself here.
  static void install();
  static void report(const std::string& pUrl);

  static constexpr const char* MESSAGE = "This web address could not be opened:";
};

}  // namespace app
