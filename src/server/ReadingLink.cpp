#include "server/ReadingLink.h"

#include <vector>

#include "platform/base/Base64.h"
#include "server/QueryString.h"
#include "server/Validation.h"

namespace server {

std::optional<ReadingLink> ReadingLink::parse(std::string_view payload) {
  // Longer than any real payload: the text is a card, a key and a language code.
  if (payload.empty() || payload.size() > 256) return std::nullopt;
  auto base64 = QueryString::decodePath(payload);
  if (!base64) return std::nullopt;
  // Some pages that pass links on drop the padding.
  while (base64->size() % 4) *base64 += '=';
  auto text = platform::Base64::decode(*base64);
  if (!text) return std::nullopt;

  std::vector<std::string_view> fields;
  std::string_view rest = *text;
  for (;;) {
    size_t comma = rest.find(',');
    fields.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (fields.size() != 4 || fields[1] != "/soltarin") return std::nullopt;
  std::optional<int> card = Validation::parseCardNumber(fields[0]);
  if (!card || !Validation::isLanguageCode(fields[3])) return std::nullopt;
  return ReadingLink{*card, std::string(fields[3])};
}

std::string ReadingLink::path(int card, const std::string& language) {
  return std::string(PATH) +
         platform::Base64::encode(std::to_string(card) + ",/soltarin,true," + language);
}

}  // namespace server
