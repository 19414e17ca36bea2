#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace platform {

// Parses XML documents; the text of the result is always UTF-8. Documents declared as
// ISO-8859-1 are converted from Latin-1; a byte order mark or UTF-16 is recognised too.
class XmlParser {
 public:
  // Null (and `error` set when given) when the data is not a well-formed document.
  static std::shared_ptr<pugi::xml_document> parse(std::string_view data,
                                                   std::string* error = nullptr);
  // The encoding to parse `data` with.
  static pugi::xml_encoding detectEncoding(std::string_view data);
};

}  // namespace platform
