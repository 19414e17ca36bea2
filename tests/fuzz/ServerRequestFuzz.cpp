// What the maker's server reads from a request: the path, the e-mail script's query and body
// against the reading catalogue, and a shared link's payload. The input is split at its first
// two newlines into query, body and path. Whatever is accepted holds only valid values.
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "server/QueryString.h"
#include "server/ReadingCatalogue.h"
#include "server/ReadingLink.h"
#include "server/ReadingRequest.h"
#include "server/Validation.h"

namespace {

const server::ReadingCatalogue& catalogue() {
  static server::ReadingCatalogue c = [] {
    server::ReadingCatalogue loaded;
    if (!loaded.loadFile(std::string(SOLTARIN_SOURCE_DIR) + "/assets/CardReadings.xml"))
      fuzzsupport::broken("the reading catalogue does not load");
    return loaded;
  }();
  return c;
}

std::string_view field(std::string_view& rest) {
  size_t end = rest.find('\n');
  std::string_view out = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzzsupport::text(data, size);
  const std::string_view query = field(rest), body = field(rest), path = rest;

  (void)server::QueryString::parse(query);
  if (auto decoded = server::QueryString::decodePath(path))
    if (decoded->find('\0') != std::string::npos) fuzzsupport::broken("a NUL in a decoded path");

  std::string reason;
  if (auto request = server::ReadingRequest::parse(query, body, catalogue(), &reason)) {
    if (request->email && !server::Validation::isEmailAddress(*request->email))
      fuzzsupport::broken("an accepted request with an invalid address");
    if (request->email && request->email->find_first_of("\r\n") != std::string::npos)
      fuzzsupport::broken("a line break in an accepted address");
    if (!server::Validation::isLanguageCode(request->language))
      fuzzsupport::broken("an accepted request with an invalid language");
  } else if (reason.empty()) {
    fuzzsupport::broken("a refused request without a reason");
  }

  if (auto link = server::ReadingLink::parse(path))
    if (link->card == 0 || std::abs(link->card) > 44)
      fuzzsupport::broken("a link read as a card outside the deck");
  return 0;
}
