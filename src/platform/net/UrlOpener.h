#pragma once

#include <functional>
#include <string>

namespace platform {

// Opens web addresses in the desktop's browser.
class UrlOpener {
 public:
  using Handler = std::function<bool(const std::string& url)>;

  // UI thread only. Refuses anything but an http or https address; otherwise hands it to the
  // handler, by default the desktop's opener started without a shell. Returns whether the
  // address was accepted and the opener could be started.
  static bool open(const std::string& url);

  // Replaces the desktop's opener (tests record the addresses instead); an empty handler
  // restores it.
  static void setHandler(Handler handler);

  // Told once, on the UI thread, about each accepted address that could not be opened: no
  // opener, or one that ended in failure. A refused address (not http or https) is not told.
  using FailureHandler = std::function<void(const std::string& url)>;
  static void setFailureHandler(FailureHandler handler);
};

}  // namespace platform
