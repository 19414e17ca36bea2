#include "app/Cards/CardsFactory.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Settings.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/base/XmlParser.h"
#include "platform/resources/EmbeddedResources.h"

namespace app {

namespace {

// The element's text: its text and CDATA pieces, or, when it holds markup that was not wrapped
// in CDATA, that markup as written.
std::string elementText(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      std::ostringstream out;
      child.print(out, "", pugi::format_raw);
      text += out.str();
    }
  }
  return text;
}

}  // namespace

CardsFactory::CardsFactory() {
  setDeckTexts(platform::EmbeddedResources::get("CardsTexts.xml"));
}

bool CardsFactory::setDeckTexts(std::string_view pXml) {
  cardsData = platform::XmlParser::parse(pXml);
  return cardsData != nullptr;
}

CardData CardsFactory::loadCardData(int32_t pCardNumber) const {
  // In 64 bits: the absolute value of the lowest 32-bit number does not fit in 32.
  const std::string wanted = std::to_string(std::llabs(int64_t(pCardNumber)));
  CardData data;
  data.number = pCardNumber;
  data.cardName = "Card-" + wanted;
  if (!cardsData) return data;
  pugi::xml_node card;
  for (pugi::xml_node node : cardsData->document_element().children("Card")) {
    if (wanted == node.attribute("number").value()) {
      card = node;
      break;
    }
  }
  if (!card) return data;
  data.text1 =
      larkmoss::tools::StringTools::strReplace(elementText(card.child("Text1")), "\\n", "\n");
  std::string* texts[] = {&data.text2, &data.text3, &data.text4, &data.text5,
                          &data.text6, &data.text7, &data.text8, &data.text9};
  // The credits name pages of the maker's server, whose address is a setting.
  for (int i = 0; i < 8; ++i)
    *texts[i] = larkmoss::tools::StringTools::strReplace(
        elementText(card.child(("Text" + std::to_string(i + 2)).c_str())), SERVER_TOKEN,
        Settings::SECURE_SERVER_BASE_PATH());
  data._template = card.attribute("template").value();
  return data;
}

void CardsFactory::updateListOfCards() {
  listOfCards.clear();
  for (int32_t n = 1; n <= Settings::NUMBER_OF_CARDS; ++n) listOfCards.push_back(n);
}

}  // namespace app
