#pragma once

#include <map>
#include <string>

namespace artgen {

// The titles and colour templates of the deck, read from the deck texts XML.
class DeckTexts {
 public:
  bool load(const std::string& path, std::string* error);

  // The part of Text1 before " - "; empty for an unknown card.
  std::string title(int number) const;
  std::string templateName(int number) const;

 private:
  struct Entry {
    std::string title;
    std::string templateName;
  };
  std::map<int, Entry> _cards;
};

}  // namespace artgen
