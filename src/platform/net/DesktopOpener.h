#pragma once

#include <functional>
#include <string>

namespace platform {

class NetState;

// Hands a file or an address to the desktop's opener (xdg-open), started without a shell so
// nothing in the argument is ever interpreted.
class DesktopOpener {
 public:
  using Handler = std::function<bool(const std::string& target)>;

  // Returns whether the opener could be started. A target starting with '-' is refused, as
  // the opener would take it for an option.
  static bool open(const std::string& target);
  // The same, and `pEnded` hears on the UI thread whether the opener did its work: when it
  // exits (status 0 or not), or at the next turn of the loop with a handler set. It is not
  // called when the opener could not be started.
  static bool open(const std::string& target, std::function<void(bool)> pEnded);
  // Replaces the opener (tests record instead); an empty handler restores it.
  static void setHandler(Handler handler);

  // Starts the opener on `target` as its one argument, whatever handler is set; the child is
  // reaped from the UI loop. For openers that check their own targets (web addresses). The
  // opener's output goes to /dev/null; `pExited`, when given, is called on the UI thread with
  // whether it ended well (exit status 0).
  static bool spawn(const std::string& target, std::function<void(bool)> pExited = nullptr);

 private:
  static void reapChildren(NetState& state);
};

}  // namespace platform
