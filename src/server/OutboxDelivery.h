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
               const MailHandover& handover, std::string* error) override;
  // Removes the hidden files of writes that never finished (a process killed while writing):
  // those of processes that no longer run, or older than an hour. Returns how many went.
  static size_t removeLeftovers(const std::string& folder);

 private:
  std::string _folder;
  std::atomic<unsigned> _counter{0};
};

}  // namespace server
