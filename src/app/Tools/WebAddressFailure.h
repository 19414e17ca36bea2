#pragma once

#include <string>

namespace app {

// What the user is told when a web address cannot be opened (no browser, no opener, or an
// opener that failed): one short dialog naming the address, with a button that copies it, and
// one line on the terminal. An e-mail that no mail program took is told the same way.
class WebAddressFailure {
 public:
  // Makes every failed open of a web address or of an e-mail report itself here.
  static void install();
  static void report(const std::string& pUrl);
  static void reportMail();

  static constexpr const char* MESSAGE = "This web address could not be opened:";
  static constexpr const char* MAIL_MESSAGE = "This email could not be opened in a mail program.";
};

}  // namespace app
