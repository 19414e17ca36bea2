#pragma once

#include <ctime>
#include <string>

namespace server {

// An e-mail as it goes over SMTP or into an .eml file: RFC 5322 headers and a MIME
// multipart/alternative body with a plain-text and an HTML part, lines ending in CRLF.
struct MailMessage {
  std::string fromName;
  std::string fromAddress;
  std::string to;
  std::string subject;  // UTF-8, written as encoded words when it is not plain ASCII
  std::string plainText;
  std::string html;

  // `uniqueId` makes the Message-ID and the MIME boundary; letters and digits only.
  std::string render(std::time_t date, const std::string& uniqueId) const;
};

}  // namespace server
