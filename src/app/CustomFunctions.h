#pragma once

#include <optional>
#include <string>

#include "app/CardData.h"

namespace app {

// The compositions of this deck's card texts. The card view's forms of these operations read
// only its card data and hand it to the forms below.
class CustomFunctions {
 public:
  // The part of text1 before the first " - " (all of it when there is none), upper-cased.
  static std::string getBackCardTitle(const CardData& pData);
  // The part of text1 between the first " - " and the next one (or the end), upper-cased;
  // empty when text1 has no " - ". `pFullMeaning` has no effect.
  static std::string getBackSecondCardTitle(const CardData& pData, bool pFullMeaning = false);
  // The HTML of the card's text side. `pExtraInfo` adds an "ABOUT THIS CARD: " block to a deck
  // card when it is not empty; the about card ends with the line of `pVersion`, the package's
  // version number. `pFullMeaning` has no effect.
  static std::string getFullBackCardText(const CardData& pData, bool pFullMeaning = false,
                                         const std::string& pExtraInfo = "",
                                         const std::string& pVersion = "");
  // This deck has no sentence of its own: the default share sentence is used.
  static std::optional<std::string> getTwitterText();

  // Upper case by the Unicode rules, independent of the language.
  static std::string toUpperCase(const std::string& pText);
};

}  // namespace app
