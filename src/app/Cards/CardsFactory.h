#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "app/CardData.h"
#include "larkmoss/tools/Singleton.h"

namespace app {

// The deck texts, parsed once from the built-in "CardsTexts.xml"; the list of the deck's card
// numbers; the card last opened large.
class CardsFactory : public larkmoss::tools::Singleton<CardsFactory> {
 public:
  // Stands for the maker's web server base address (ending in "/") in the deck's texts.
  static constexpr const char* SERVER_TOKEN = "%server%";

  CardsFactory();

  // A fresh record for the card whose number is the absolute value of `pCardNumber`, keeping
  // the sign in `number`. A number the deck lacks gives empty texts and template.
  CardData loadCardData(int32_t pCardNumber) const;
  // 1 to NUMBER_OF_CARDS in ascending order.
  void updateListOfCards();
  // Replaces the deck texts (another deck, tests); false, with no texts left, for a document
  // that does not parse.
  bool setDeckTexts(std::string_view pXml);

  // Null when the built-in texts could not be read.
  std::shared_ptr<pugi::xml_document> cardsData;
  std::vector<int32_t> listOfCards;
  int32_t lastDrawnCard = 0;
};

}  // namespace app
