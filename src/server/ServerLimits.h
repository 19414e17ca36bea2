#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// What one connection may cost the server.
struct ServerLimits {
  size_t headerBytes = 8 * 1024;  // request line and headers
  size_t bodyBytes = 16 * 1024;
  // From the first wait for a request to its last byte: a client that trickles its request
  // is cut off here, however steadily it sends.
  std::chrono::milliseconds requestTimeout{10'000};
  std::chrono::milliseconds writeTimeout{30'000};
  size_t maxConnections = 10'000;
};

}  // namespace server
