#pragma once

#include <string>

namespace server {

// How many e-mails a client may still send: counted in process or in a store the instances
// share. Thread-safe.
class MailLimit {
 public:
  enum class Verdict { Allowed, Refused, Unavailable };

  virtual ~MailLimit() = default;
  // Counts an e-mail of `client` (a ClientAddress key) when it is allowed.
  virtual Verdict take(const std::string& client) = 0;
  // Where the counts live, for the health report: "process" or "redis".
  virtual const char* store() const = 0;
  // Whether the store answers now (always, in process).
  virtual bool reachable() { return true; }
};

}  // namespace server
