#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A mail message as Python's email package reads it: what a standard reader makes of the
// bytes we write.
struct ParsedMail {
  struct Part {
    std::string type, fileName, content;
  };
  std::string type;
  std::vector<std::pair<std::string, std::string>> headers;  // decoded, in order
  // Of each address field: display name and address, in order.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> addresses;
  std::vector<Part> parts;  // the leaves, in order
  std::vector<std::string> defects;

  // The first field of that name, decoded; "<none>" when there is none.
  std::string header(const std::string& name) const;

  // All messages in one run of python3; empty when it could not read them.
  static std::vector<ParsedMail> read(const std::vector<std::string>& messages);
  // The lines that break the format: longer than `limit` characters, or a CR or LF that is
  // not part of a CRLF.
  static std::vector<std::string> lineFaults(const std::string& message, size_t limit = 78);
};

}  // namespace testsupport
