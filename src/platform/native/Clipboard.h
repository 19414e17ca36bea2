#pragma once

#include <functional>
#include <string>

namespace platform {

// The system clipboard and primary selection when a window exists, in-memory ones otherwise
// (headless runs).
class Clipboard {
 public:
  struct Backend {
    std::function<bool(const std::string&)> setText;
    std::function<std::string()> getText;
  };

  // False when the system clipboard refused the text.
  static bool setText(const std::string& utf8);
  static std::string text();
  // The desktop's primary selection (what was last selected, pasted by a middle click), in
  // memory too when there is no window.
  static void setPrimaryText(const std::string& utf8);
  static std::string primaryText();
  // Replaces the clipboard (tests make it fail); an empty backend restores the default.
  static void setBackend(Backend backend);
};

}  // namespace platform
