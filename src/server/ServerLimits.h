#pragma once

#include <chrono>
#include <cstddef>
#include <set>
#include <string>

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
  // Connections of one client (an IPv4 address or an IPv6 /64) at once; past it a new one is
  // closed at once. The proxies in front, which carry every client, are not capped.
  size_t connectionsPerClient = 256;
  // Peers trusted to name the client in X-Real-IP (the proxies in front).
  std::set<std::string> trustedProxies;
};

}  // namespace server
