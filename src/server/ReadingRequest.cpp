/*
 * Turns a query and a body into a checked request, or into nothing and a short reason naming the
 * part at fault. The query is split by QueryString and put into a map that exposes repeated names;
 * then each item is checked, and the first fault ends the parse. The type comes before the cards,
 * because its positions in the catalogue say how many cards are needed. Items with unknown names
 * are ignored, unless they begin with "card".
 */
#include "server/ReadingRequest.h"

#include <map>

#include "server/QueryString.h"
#include "server/ReadingCatalogue.h"
#include "server/Validation.h"

namespace server {

namespace {

std::optional<ReadingRequest> refuse(std::string* reason, const char* what) {
  if (reason) *reason = what;
  return std::nullopt;
}

// The topic as typed: line breaks kept (as "\n"), other control characters dropped.
std::string cleanTopic(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    // Unsigned, so that the bytes of multi-byte UTF-8 characters compare above 0x20 and are kept.
    unsigned char c = static_cast<unsigned char>(body[i]);
    if (c == '\r') {
      // "\r\n" and a lone "\r" each become a single "\n".
      out += '\n';
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t') {
      // A tab turns into a space, so the words around it stay apart.
      out += char(c == '\t' ? ' ' : c);
    } else if (c >= 0x20 && c != 0x7F) {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

std::optional<ReadingRequest> ReadingRequest::parse(std::string_view query, std::string_view body,
                                                    const ReadingCatalogue& catalogue,
                                                    std::string* reason) {
  // Names as written, each once: a proxy in front that counts "email" sees what this server sees.
  if (!QueryString::namesArePlain(query)) return refuse(reason, "query");
  auto items = QueryString::parse(query);
  if (!items) return refuse(reason, "query");
  std::map<std::string, std::string> values;
  for (auto& [name, value] : *items)
    if (!values.emplace(name, value).second) return refuse(reason, "query");

  ReadingRequest request;
  auto type = values.find("type");
  if (type == values.end()) return refuse(reason, "type");
  std::optional<int> typeNumber = Validation::parseSmallNumber(type->second, 2);
  const ReadingType* reading = typeNumber ? catalogue.type(*typeNumber) : nullptr;
  if (!reading) return refuse(reason, "type");
  request.type = *typeNumber;

  // Exactly card1 .. cardN for the N positions of the type, each a card of the deck.
  size_t cardItems = 0;
  for (const auto& [name, value] : values)
    if (name.rfind("card", 0) == 0) ++cardItems;
  // With three positions, card1 to card4 fail this count; card1, card2 and cardx pass it but fail
  // the lookup of card3 below.
  if (cardItems != reading->positions.size()) return refuse(reason, "cards");
  for (size_t i = 1; i <= reading->positions.size(); ++i) {
    // Looked up by number because the map sorts names as text, with card10 before card2; cards[i]
    // must belong to positions[i].
    auto card = values.find("card" + std::to_string(i));
    if (card == values.end()) return refuse(reason, "cards");
    std::optional<int> number = Validation::parseCardNumber(card->second);
    if (!number) return refuse(reason, "cards");
    request.cards.push_back(*number);
  }

  if (auto lang = values.find("lang"); lang != values.end()) {
    if (!Validation::isLanguageCode(lang->second)) return refuse(reason, "lang");
    request.language = lang->second;
  }
  // A missing email is no error here, but one that is present is checked even when empty, whereas
  // an empty "from" or "app" counts as absent.
  if (auto email = values.find("email"); email != values.end()) {
    if (!Validation::isEmailAddress(email->second)) return refuse(reason, "email");
    request.email = email->second;
  }
  if (auto from = values.find("from"); from != values.end() && !from->second.empty()) {
    if (!Validation::isSenderName(from->second)) return refuse(reason, "from");
    request.from = from->second;
  }
  // One deck is served; a request for another application's folder cannot be answered.
  if (auto app = values.find("app"); app != values.end() && !app->second.empty())
    if (app->second != APPLICATION_KEY) return refuse(reason, "app");

  if (!Validation::isUtf8(body)) return refuse(reason, "topic");
  // Cleaning drops or replaces only ASCII bytes, so the text checked above stays valid UTF-8.
  request.topic = cleanTopic(body);
  // Measured after cleaning, so a line break sent as "\r\n" counts once.
  if (Validation::utf8Length(request.topic) > MAX_TOPIC_LENGTH) return refuse(reason, "topic");
  return request;
}

}  // namespace server
