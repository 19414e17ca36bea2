#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// The name=value items of a URL query, decoded, in their order.
class QueryString {
 public:
  using Items = std::vector<std::pair<std::string, std::string>>;

  // Nothing for a query with a broken %-escape or an item without "=". Empty items ("a=1&&b=2")
  // are skipped; "+" stands for a space, as in HTML forms.
  static std::optional<Items> parse(std::string_view query);
  // Whether every item's name is written as it is meant: letters, digits, "_", "-", "." only.
  // A name spelled with %-escapes or "+" reads the same to this server as the plain one, but
  // not to a proxy in front that matches names as written.
  static bool namesArePlain(std::string_view query);
  // %XX escapes of a path; "+" stays "+". Nothing for a broken escape or an escaped NUL.
  static std::optional<std::string> decodePath(std::string_view path);
  // name=value pairs joined by "&", each value %-escaped (the reply format of the e-mail script).
  static std::string encode(const Items& items);
};

}  // namespace server
