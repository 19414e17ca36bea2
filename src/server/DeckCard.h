#pragma once

#include <string>

namespace server {

// The texts of one card of the deck, as the deck texts hold them (markup of the application's
// text fields included).
struct DeckCard {
  int number = 0;
  std::string colourTemplate;
  std::string title;    // before the first " - " of Text1
  std::string message;  // after it, up to the next " - "
  std::string presentation;
  std::string text;
  std::string affirmations;
  std::string alternativeMeanings;
  // Cards whose fourth text is a prayer, shown without the affirmations heading.
  bool invocation = false;
};

}  // namespace server
