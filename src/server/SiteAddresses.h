#pragma once

#include <string>

namespace server {

// The addresses the server writes into its pages and e-mails, below its public base address
// (a setting, never a request's Host header, so a request cannot make the server name
// another site).
class SiteAddresses {
 public:
  explicit SiteAddresses(std::string baseUrl);

  const std::string& base() const { return _base; }
  std::string picture(int card) const;
  std::string readingLink(int card, const std::string& language) const;
  std::string moreApps() const;

 private:
  std::string _base;  // ends in "/"
};

}  // namespace server
