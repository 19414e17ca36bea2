/*
 * Settles the scale a window opens at by trying the requested value, GDK_SCALE, then Xft.dpi, and
 * falling back to 1. A candidate outside MIN_SCALE to MAX_SCALE is passed over, not clamped. The X
 * resources come through a callback, so a display is opened only when GDK_SCALE gives nothing.
 * Without libX11 or a display the resource text is empty.
 */
#include "platform/host/DisplayScale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/base/SharedLibrary.h"

// The three libX11 calls the resources take, declared here: the program has no X headers.
extern "C" {
struct _XDisplay;
_XDisplay* XOpenDisplay(const char*);
char* XResourceManagerString(_XDisplay*);
int XCloseDisplay(_XDisplay*);
}

namespace platform {

namespace {

// The whole trimmed text must be a number: "2x" leaves `end` short of the text's end and gives
// nothing, as do an empty text and "inf".
std::optional<double> number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

bool inRange(double v) {
  return v >= DisplayScale::MIN_SCALE && v <= DisplayScale::MAX_SCALE;
}

#define PLATFORM_X11_FUNCTIONS(X) \
  X(XOpenDisplay)                 \
  X(XResourceManagerString)       \
  X(XCloseDisplay)

struct X11Library {
  PLATFORM_X11_FUNCTIONS(PLATFORM_FUNCTION_POINTER)
  static const X11Library* open() {
    PLATFORM_OPEN_ONCE(X11Library, "libX11.so.6", PLATFORM_X11_FUNCTIONS, "libx11-6",
                       "the display's scale is not read from Xft.dpi")
  }
};

}  // namespace

std::optional<double> DisplayScale::parse(const std::string& text) {
  auto v = number(text);
  if (!v || !inRange(*v)) return std::nullopt;
  return v;
}

double DisplayScale::xftDpi(const std::string& resources) {
  // One resource a line: "Xft.dpi:\t192".
  size_t at = 0;
  while (at < resources.size()) {
    size_t end = resources.find('\n', at);
    if (end == std::string::npos) end = resources.size();
    std::string_view line(resources.data() + at, end - at);
    // Moves past the newline before any `continue`, or a line without the key would be read for
    // ever.
    at = end + 1;
    constexpr std::string_view key = "Xft.dpi:";
    if (line.substr(0, key.size()) != key) continue;
    auto v = number(line.substr(key.size()));
    // The first line with the key decides, even when its value is unusable.
    return v && *v > 0 ? *v : 0;
  }
  return 0;
}

double DisplayScale::fromSources(const char* gdkScale,
                                 const std::function<std::string()>& xResources) {
  if (gdkScale && *gdkScale) {
    auto v = number(gdkScale);
    if (v && inRange(*v)) return *v;
  }
  double dpi = xftDpi(xResources());
  // 192 dpi gives 192 / 96 = 2; 480 would give 5, above MAX_SCALE, so the scale is 1.
  if (dpi > 0 && inRange(dpi / 96)) return dpi / 96;
  return 1;
}

double DisplayScale::resolve(std::optional<double> requested) {
  if (requested && inRange(*requested)) return *requested;
  return fromSources(std::getenv("GDK_SCALE"), readXResources);
}

std::string DisplayScale::readXResources() {
  const X11Library* x = X11Library::open();
  if (!x) return {};
  _XDisplay* display = x->XOpenDisplay(nullptr);
  if (!display) return {};
  const char* text = x->XResourceManagerString(display);
  // Xlib owns this string and frees it with the display, so it is copied before the close.
  std::string resources = text ? text : "";
  x->XCloseDisplay(display);
  return resources;
}

}  // namespace platform
