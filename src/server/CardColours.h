#pragma once

#include <string_view>

namespace server {

// The accent colour of each of the deck's colour templates, for headings on the web.
class CardColours {
 public:
  static const char* accent(std::string_view colourTemplate);
};

}  // namespace server
