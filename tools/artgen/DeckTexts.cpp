/*
 * Reads card titles and template names from XML into a map keyed by card number, which the lookups
 * then search.
 */
#include "DeckTexts.h"

#include <cstdlib>

#include <pugixml.hpp>

namespace artgen {

bool DeckTexts::load(const std::string& path, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_file(path.c_str());
  if (!result) {
    *error = path + ": " + result.description();
    return false;
  }
  for (pugi::xml_node card : doc.child("Cards").children("Card")) {
    const char* num = card.attribute("number").value();
    char* end = nullptr;
    long n = std::strtol(num, &end, 10);
    // Skips a card whose number is missing, empty or followed by other characters, such as "12a",
    // without reporting an error.
    if (*num == '\0' || *end != '\0') continue;
    std::string text1 = card.child("Text1").text().get();
    // A literal backslash-n is a line break in the texts; a title never needs one.
    for (auto p = text1.find("\\n"); p != std::string::npos; p = text1.find("\\n", p)) {
      text1.replace(p, 2, " ");
    }
    Entry e;
    // Without a " - " the search gives npos, and the whole text becomes the title.
    e.title = text1.substr(0, text1.find(" - "));
    e.templateName = card.attribute("template").value();
    // A repeated number replaces the earlier entry.
    _cards[static_cast<int>(n)] = e;
  }
  return true;
}

std::string DeckTexts::title(int number) const {
  auto it = _cards.find(number);
  return it == _cards.end() ? std::string() : it->second.title;
}

std::string DeckTexts::templateName(int number) const {
  auto it = _cards.find(number);
  return it == _cards.end() ? std::string() : it->second.templateName;
}

}  // namespace artgen
