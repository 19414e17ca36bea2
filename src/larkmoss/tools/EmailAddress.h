#pragma once

#include <string>
#include <string_view>

namespace larkmoss::tools {

// What is wrong with an e-mail address as a person typed it, before it goes to the server; the
// checks follow what the maker's server accepts (RFC 5321 sizes, the usual characters).
class EmailAddress {
 public:
  enum class Problem {
    None,
    Empty,
    Several,     // two addresses or more, separated by commas, semicolons or spaces
    Space,       // a space inside the one address
    NoAt,        // no "@", or nothing before it
    BadName,     // the part before "@" holds a character an address cannot have
    BadDomain,   // the part after "@" is not a domain name such as example.com
    TooLong,
  };

  // The text without the spaces, tabs and line breaks around it.
  static std::string trimmed(std::string_view pText);
  static Problem check(std::string_view pAddress);
  // The string-table key of the sentence that tells the user; "" for None.
  static const char* messageKey(Problem pProblem);
};

}  // namespace larkmoss::tools
