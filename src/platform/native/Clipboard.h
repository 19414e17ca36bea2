#pragma once

#include <functional>
#include <string>

namespace platform {

// The system clipboard when a window exists, an in-memory one otherwise (headless runs).
class Clipboard {
 public:
  struct Backend {
    std::function<bool(const std::string&)> setText;
    std::function<std::string()> getText;
  };

  // False when the system clipboard refused the text.
  static bool setText(const std::string& utf8);
  static std::string text();
  // Replaces the clipboard (tests make it fail); an empty backend restores the default.
  static void setBackend(Backend backend);
};

}  // namespace platform
