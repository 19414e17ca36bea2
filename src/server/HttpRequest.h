#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace server {

// A request as the handler sees it, whatever carried it.
struct HttpRequest {
  std::string method;                          // upper case
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string peerAddress;  // the address the connection comes from
  // Set once the client has closed its connection while the reply was being made.
  std::shared_ptr<std::atomic<bool>> abandoned;
};

}  // namespace server
