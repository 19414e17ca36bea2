#pragma once

#include <atomic>
#include <string>

#include "server/MailDelivery.h"

namespace server {

// Writes each message as an .eml file into a folder, for a machine without a relay. A file
// appears whole or not at all: it is written under a hidden name, flushed, then renamed.
class OutboxDelivery : public MailDelivery {
 public:
  explicit OutboxDelivery(std::string folder);
  bool deliver(const std::string& fromAddress, const std::string& to, const std::string& message,
               std::string* error) override;

 private:
  std::string _folder;
  std::atomic<unsigned> _counter{0};
};

}  // namespace server
