#pragma once

#include <string>

#include "server/MailDelivery.h"

namespace server {

// Sends each message to an SMTP relay with libcurl: smtp:// with STARTTLS when the relay
// offers it (required when logging in, so a password never travels in the clear), or
// smtps://. The relay's certificate is verified.
class SmtpDelivery : public MailDelivery {
 public:
  struct Settings {
    std::string url;  // smtp://host:port or smtps://host:port, without a password
    std::string user;
    std::string password;
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 30;
  };

  explicit SmtpDelivery(Settings settings);
  bool deliver(const std::string& fromAddress, const std::string& to, const std::string& message,
               const MailHandover& handover, std::string* error) override;

 private:
  Settings _settings;
};

}  // namespace server
