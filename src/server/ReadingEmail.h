#pragma once

#include <string>

namespace server {

class DeckTexts;
class ReadingCatalogue;
class SiteAddresses;
struct ReadingRequest;

// The e-mail of a reading: for each card its position's name and meaning, its picture, title,
// message, text, affirmations and alternative meanings, with the topic and the sender above.
// Every text that came with the request is escaped.
struct ReadingEmail {
  std::string subject;
  std::string html;
  std::string plainText;

  // The request must have passed ReadingRequest::parse against the same catalogue.
  static ReadingEmail compose(const ReadingRequest& request, const DeckTexts& deck,
                              const ReadingCatalogue& catalogue, const SiteAddresses& site);
};

}  // namespace server
