#pragma once

#include <string>

namespace platform {

// Says on the error output, once a library, that a library the program opens while running is
// missing or unusable: the file, why, what the program does without it and the package that
// brings it.
class MissingLibrary {
 public:
  // The line, without the program's name: "librsvg-2.so.2 cannot be used (why); <consequence>.
  // It comes with the package <package>."
  static std::string message(const std::string& file, const std::string& why,
                             const std::string& package, const std::string& consequence);
  // Writes "<program>: " and the message the first time for `file`; false when already said.
  static bool report(const std::string& file, const std::string& why, const std::string& package,
                     const std::string& consequence);
};

}  // namespace platform
