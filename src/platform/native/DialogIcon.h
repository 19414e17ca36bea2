#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"

namespace platform {

// The icons of the desktop dialog box, drawn as vector shapes into a picture of the size they
// are shown at: "ask" (question mark), "info", "warning" (triangle), "error" (cross).
class DialogIcon {
 public:
  // An unknown style draws the "info" icon.
  static std::shared_ptr<BitmapData> draw(const std::string& style, int pixels);
  // The colour that goes with a style.
  static uint32_t color(const std::string& style);
};

}  // namespace platform
