#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Colours and type of the drawn native services. Sizes are in the units of a panel's content
// (640 across the screen, square pixels).
struct NativeTheme {
  uint32_t surface = 0xFFFFFF;
  uint32_t onSurface = 0x1C1B1F;
  uint32_t secondaryText = 0x4A4650;
  uint32_t accent = 0x5B4B9A;
  uint32_t onAccent = 0xFFFFFF;
  uint32_t pressed = 0xE8E3F3;
  uint32_t divider = 0xDAD6E0;
  uint32_t destructive = 0xB3261E;
  double dim = 0.45;  // opacity of the black cover behind a modal panel
  std::string font = "Times New Roman";

  static NativeTheme light();
  static NativeTheme dark();
  // "device:default:light", "dark", ...: a name containing "dark" picks the dark theme.
  static NativeTheme named(const std::string& name);
};

}  // namespace platform
