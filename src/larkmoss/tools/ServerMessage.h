#pragma once

#include <optional>
#include <string>

namespace larkmoss::tools {

// A message the maker publishes for the users of an app: the texts of the root's children of
// the same names. Absent children read as "".
struct ServerMessage {
  std::string title;
  std::string text;
  std::string choice1;
  std::string choice2;
  std::string url;
  std::string date;
  std::string exclude;

  // Nothing for a text that is not a well-formed XML document.
  static std::optional<ServerMessage> parse(const std::string& pXml);
};

}  // namespace larkmoss::tools
