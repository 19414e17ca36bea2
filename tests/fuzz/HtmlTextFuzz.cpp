// The HTML of text fields. Without markup characters, reading it as HTML and as plain text must
// agree.
#include "FuzzSupport.h"
#include "platform/text/HtmlTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view s = fuzzsupport::text(data, size);
  const platform::TextFormat base = platform::TextFormat::defaults();
  auto html = platform::HtmlTextParser::parse(s, base);
  auto plain = platform::HtmlTextParser::plain(s, base);
  if (html.empty() || plain.empty()) fuzzsupport::broken("no paragraph");
  if (s.find_first_of("<&") == std::string_view::npos && html != plain)
    fuzzsupport::broken("text without markup read differently as HTML");
  return 0;
}
