/*
 * Loads XML bytes into a shared pugixml document, settling the encoding beforehand. parse() asks
 * detectEncoding(), which leaves marked or wide text to pugixml and otherwise looks up the
 * declared name among those of Latin-1. Any other name, or no declaration, means UTF-8.
 */
#include "platform/base/XmlParser.h"

#include <algorithm>
#include <cctype>

#include "platform/base/StringHelpers.h"

namespace platform {

namespace {

// The value of `encoding="..."` in a leading `<?xml ...?>` declaration, lower-cased.
std::string declaredEncoding(std::string_view data) {
  // The declaration must be the very first thing in the data. An empty result matches no Latin-1
  // name, so the caller falls back to UTF-8.
  if (data.substr(0, 5) != "<?xml") return {};
  size_t end = data.find("?>");
  if (end == std::string_view::npos) return {};
  std::string_view declaration = data.substr(0, end);
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  // Past the eight letters of the word; space is accepted on both sides of the equals sign, as in
  // `encoding = 'latin1'`.
  at += 8;
  auto skipSpace = [&] {
    while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at])))
      ++at;
  };
  skipSpace();
  if (at >= declaration.size() || declaration[at] != '=') return {};
  ++at;
  skipSpace();
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  char quote = declaration[at++];
  // The value ends at the same kind of quote that opened it.
  size_t close = declaration.find(quote, at);
  if (close == std::string_view::npos) return {};
  return StringHelpers::lower(declaration.substr(at, close - at));
}

}  // namespace

pugi::xml_encoding XmlParser::detectEncoding(std::string_view data) {
  // A byte order mark or UTF-16/32 text is pugixml's own business.
  if (data.size() >= 2 && (uint8_t(data[0]) == 0xEF || uint8_t(data[0]) == 0xFE ||
                           uint8_t(data[0]) == 0xFF || data[0] == 0 || data[1] == 0))
    return pugi::encoding_auto;
  static const char* const kLatin1Names[] = {"iso-8859-1", "iso8859-1", "iso_8859-1",
                                             "latin1",     "latin-1",   "l1",
                                             "iso-ir-100", "cp819",     "ibm819"};
  std::string declared = declaredEncoding(data);
  // The declared name is already in lower case, so `ISO-8859-1` is found too.
  if (std::find(std::begin(kLatin1Names), std::end(kLatin1Names), declared) !=
      std::end(kLatin1Names))
    return pugi::encoding_latin1;
  return pugi::encoding_utf8;
}

std::shared_ptr<pugi::xml_document> XmlParser::parse(std::string_view data, std::string* error) {
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result =
      document->load_buffer(data.data(), data.size(), pugi::parse_default, detectEncoding(data));
  if (!result) {
    // On success `error` is left as it was, so callers should judge by the returned pointer.
    if (error)
      *error = std::string("XML: ") + result.description() + " at offset " +
               std::to_string(result.offset);
    return nullptr;
  }
  return document;
}

}  // namespace platform
