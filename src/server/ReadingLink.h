#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// A shared card's link: "apps/readingsurl/readingdata" followed by the Base64 of
// "<card>,/soltarin,true,<language>".
struct ReadingLink {
  static constexpr const char* PATH = "apps/readingsurl/readingdata";

  int card = 0;
  std::string language;

  // The payload as it follows PATH in a request's path (still %-escaped when a page that
  // passed the link on escaped it). Nothing unless it decodes to a card of the deck, the
  // application's key and a language code.
  static std::optional<ReadingLink> parse(std::string_view payload);
  // PATH and the payload, relative to the server's base address.
  static std::string path(int card, const std::string& language);
};

}  // namespace server
