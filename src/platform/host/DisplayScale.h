#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// How many window pixels a unit of the desktop's own size takes: 2 on a 192-dpi screen. The
// desktop says it through GDK_SCALE or the X resource Xft.dpi (what the toolkits read); a
// value given on the command line wins over both.
class DisplayScale {
 public:
  static constexpr double MIN_SCALE = 0.5, MAX_SCALE = 4;

  // The scale to open a window at: `requested` when given, else the desktop's, else 1.
  static double resolve(std::optional<double> requested);
  // A scale from its sources: GDK_SCALE's value (null when unset) and the X resources (the
  // text of the RESOURCE_MANAGER property, asked for only when GDK_SCALE gives no scale).
  // Values out of range are ignored.
  static double fromSources(const char* gdkScale, const std::function<std::string()>& xResources);
  // Xft.dpi from the text of the X resources; 0 when absent or unreadable.
  static double xftDpi(const std::string& xResources);
  // Parses "--scale" values: a number from MIN_SCALE to MAX_SCALE.
  static std::optional<double> parse(const std::string& text);

 private:
  // The X server's resources, read through libX11 opened for the call; empty without one.
  static std::string readXResources();
};

}  // namespace platform
