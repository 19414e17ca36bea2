#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class ReadingCatalogue;

// A request of the e-mail script, checked: the cards of a reading of a known type, the
// language, the destination and sender, and the topic sent as the body.
struct ReadingRequest {
  static constexpr size_t MAX_TOPIC_LENGTH = 1000;  // characters
  static constexpr const char* APPLICATION_KEY = "soltarin";

  int type = 0;
  std::vector<int> cards;  // in position order, negative for a card upside down
  std::string language = "en";
  std::optional<std::string> email;  // none: the e-mail's content is asked for
  std::string from;                  // "" when not given
  std::string topic;                 // line breaks as "\n", no other control character

  // Nothing when a value is missing or invalid; `reason` then names the first offending item
  // ("query", "type", "cards", "lang", "email", "from", "app", "topic").
  static std::optional<ReadingRequest> parse(std::string_view query, std::string_view body,
                                             const ReadingCatalogue& catalogue,
                                             std::string* reason = nullptr);
};

}  // namespace server
