#pragma once

#include <string>

#include "server/MailHandover.h"

namespace server {

// Hands a rendered message to whatever carries it on. Blocking; called from mail threads,
// possibly several at once.
class MailDelivery {
 public:
  virtual ~MailDelivery() = default;
  // True once the message is accepted. `error` says why not, without any secret. Gives up, and
  // leaves the message undelivered, once `handover` no longer wants it.
  virtual bool deliver(const std::string& fromAddress, const std::string& to,
                       const std::string& message, const MailHandover& handover,
                       std::string* error) = 0;
};

}  // namespace server
