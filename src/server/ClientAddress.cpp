/*
 * Picks the address a request is attributed to and derives the key it is counted under.
 */
#include "server/ClientAddress.h"

#include <boost/asio/ip/address.hpp>

namespace server {

std::string ClientAddress::of(const std::string& peer, const std::string& realIp,
                              const std::set<std::string>& trustedProxies) {
  // A header from an unlisted peer is ignored, since clients can send their own.
  if (!realIp.empty() && trustedProxies.count(peer)) {
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(realIp, ec);
    if (!ec) return address.to_string();
  }
  return peer;
}

std::string ClientAddress::key(const std::string& address) {
  boost::system::error_code ec;
  auto ip = boost::asio::ip::make_address(address, ec);
  if (ec) return address;
  if (ip.is_v4()) return ip.to_string();
  auto v6 = ip.to_v6();
  if (v6.is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  auto bytes = v6.to_bytes();
  for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace server
