/*
 * Turns the deck's XML into a map from card number to card texts and answers lookups from it.
 * loadFile() passes the file's content to load(), which fills a map of its own and moves it into
 * place only once it is complete. A failed load therefore leaves the cards loaded earlier
 * untouched.
 */
#include "server/DeckTexts.h"

#include <cstdlib>

#include "platform/base/RegularFile.h"
#include "platform/base/XmlParser.h"

namespace server {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

bool DeckTexts::load(std::string_view xml, std::string* error) {
  auto document = platform::XmlParser::parse(xml, error);
  if (!document) return false;
  std::map<int, DeckCard> cards;
  for (pugi::xml_node node : document->child("Cards").children("Card")) {
    std::string numberText = node.attribute("number").value();
    char* end = nullptr;
    long number = std::strtol(numberText.c_str(), &end, 10);
    // "7x" stops strtol before the end and "45" is out of range: such a card is skipped here, and
    // the count below decides.
    if (numberText.empty() || *end || number < 1 || number > NUMBER_OF_CARDS) continue;
    DeckCard card;
    card.number = int(number);
    card.colourTemplate = node.attribute("template").value();
    // A literal backslash-n in the title line is a line break; the page lays its lines out
    // itself, so it becomes a space.
    std::string line = replaceAll(node.child("Text1").text().get(), "\\n", " ");
    size_t dash = line.find(" - ");
    card.title = line.substr(0, dash);
    if (dash != std::string::npos) {
      size_t next = line.find(" - ", dash + 3);
      // In "A - B - C" dash is 1 and next is 5, so 5 - 1 - 3 = 1 character, "B", is taken; npos
      // takes the rest of the line.
      card.message = line.substr(dash + 3, next == std::string::npos ? next : next - dash - 3);
    }
    card.presentation = node.child("Text2").text().get();
    card.text = node.child("Text3").text().get();
    card.affirmations = node.child("Text4").text().get();
    card.alternativeMeanings = node.child("Text5").text().get();
    card.invocation = number == 14 || number == 25;
    cards[card.number] = std::move(card);
  }
  // Keys lie in 1 to 44 and a repeated number replaces the earlier card, so a full count means
  // none is missing.
  if (int(cards.size()) != NUMBER_OF_CARDS) {
    if (error) *error = "the deck texts hold " + std::to_string(cards.size()) + " of the 44 cards";
    return false;
  }
  _cards = std::move(cards);
  return true;
}

bool DeckTexts::loadFile(const std::string& path, std::string* error) {
  std::string xml, why;
  if (platform::RegularFile::read(path, xml, why) != platform::RegularFile::Status::Ok) {
    if (error) *error = "cannot read " + path + ": " + why;
    return false;
  }
  return load(xml, error);
}

// The sign is ignored: -7 finds card 7. The pointer holds until the next successful load.
const DeckCard* DeckTexts::card(int number) const {
  auto it = _cards.find(number < 0 ? -number : number);
  return it == _cards.end() ? nullptr : &it->second;
}

std::string DeckTexts::pictureName(int number) {
  int n = number < 0 ? -number : number;
  return std::string("Card-") + (n < 10 ? "0" : "") + std::to_string(n) + ".jpg";
}

}  // namespace server
