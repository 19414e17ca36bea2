#pragma once

#include <set>
#include <string>

namespace server {

// Who a request comes from, and the unit a client is counted by.
class ClientAddress {
 public:
  // The peer, or the address a trusted proxy names in X-Real-IP (`realIp`, "" when absent).
  static std::string of(const std::string& peer, const std::string& realIp,
                        const std::set<std::string>& trustedProxies);
  // An IPv4 address as it is; an IPv6 address as its /64 network ("2001:db8:1:2::/64"), since
  // one host is handed a whole /64 and can rotate through it. An IPv4 address mapped into IPv6
  // counts as the IPv4 address. Text that is no address is returned as it is.
  static std::string key(const std::string& address);
};

}  // namespace server
