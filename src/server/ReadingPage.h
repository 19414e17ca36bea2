#pragma once

#include <string>

namespace server {

class DeckTexts;
class SiteAddresses;
struct DeckCard;
struct ReadingLink;

// The web page a shared card's link opens: the card's picture and its full reading, laid out
// for a phone's width and, side by side, for a desktop browser.
class ReadingPage {
 public:
  static std::string compose(const ReadingLink& link, const DeckCard& card,
                             const SiteAddresses& site);
  // The page of a link that names no card of the deck.
  static std::string invalidLink(const SiteAddresses& site);
};

}  // namespace server
