/*
 * Builds absolute addresses by appending relative paths to one base, which the constructor ends
 * with a slash so that the other methods can simply concatenate.
 */
#include "server/SiteAddresses.h"

#include "server/DeckTexts.h"
#include "server/ReadingLink.h"

namespace server {

SiteAddresses::SiteAddresses(std::string baseUrl) : _base(std::move(baseUrl)) {
  // An empty base becomes "/", giving results like "/more-apps/".
  if (_base.empty() || _base.back() != '/') _base += '/';
}

std::string SiteAddresses::picture(int card) const {
  return _base + "pictures/" + DeckTexts::pictureName(card);
}

std::string SiteAddresses::readingLink(int card, const std::string& language) const {
  return _base + ReadingLink::path(card, language);
}

std::string SiteAddresses::moreApps() const {
  return _base + "more-apps/";
}

}  // namespace server
