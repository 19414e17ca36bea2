#pragma once

#include <map>
#include <string>
#include <string_view>

#include "server/DeckCard.h"

namespace server {

// The deck texts document the application is built with: one Card element per number.
class DeckTexts {
 public:
  static constexpr int NUMBER_OF_CARDS = 44;

  // False (and `error` set) unless the document is well-formed and holds cards 1 to 44.
  bool load(std::string_view xml, std::string* error = nullptr);
  bool loadFile(const std::string& path, std::string* error = nullptr);

  // The card of |number|, or null outside 1..44.
  const DeckCard* card(int number) const;
  // "Card-07.jpg": the picture's file name as the art generator writes it.
  static std::string pictureName(int number);

 private:
  std::map<int, DeckCard> _cards;
};

}  // namespace server
