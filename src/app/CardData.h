#pragma once

#include <cstdint>
#include <string>

namespace app {

// The texts of one card as the deck texts hold them, for the number that was asked for.
struct CardData {
  // Title and message joined by " - ", with line breaks in place of backslash-n.
  std::string text1;
  std::string text2;
  std::string text3;
  std::string text4;
  std::string text5;
  std::string text6;
  std::string text7;
  std::string text8;
  std::string text9;
  // "Card-" + the absolute number: the card's picture and thumbnail.
  std::string cardName;
  // Negative for a card drawn upside down.
  int32_t number = 0;
  // "Red", "Blue", "Green", "Yellow" or "Purple"; empty for the about card.
  std::string _template;
};

}  // namespace app
