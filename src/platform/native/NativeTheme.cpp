/*
 * Supplies two palettes: light is the struct's defaults, dark replaces all but the font.
 */
#include "platform/native/NativeTheme.h"

namespace platform {

NativeTheme NativeTheme::light() {
  return NativeTheme{};
}

NativeTheme NativeTheme::dark() {
  NativeTheme t;
  t.surface = 0x2B2930;
  t.onSurface = 0xE6E1E5;
  t.secondaryText = 0xCAC4D0;
  t.accent = 0xCFBCFF;
  t.onAccent = 0x381E72;
  t.pressed = 0x3E3A45;
  t.divider = 0x49454F;
  t.destructive = 0xF2B8B5;
  t.dim = 0.6;
  return t;
}

NativeTheme NativeTheme::named(const std::string& name) {
  // The search is case-sensitive, and an empty name gives the light theme.
  return name.find("dark") != std::string::npos ? dark() : light();
}

}  // namespace platform
