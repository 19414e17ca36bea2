#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/SimpleButton.h"
#include "platform/native/NativeTheme.h"

namespace platform {

// A button of a drawn native panel: a caption on a rounded plate that darkens while pressed.
class PanelButton : public SimpleButton {
 public:
  enum class Kind {
    Text,      // caption in the accent colour, plate only while pressed
    Filled,    // accent plate, light caption
    Outlined,  // surface plate with a thin border
  };

  // `width` 0: as wide as the caption needs. `captionColor` 0xFFFFFFFF: the kind's own.
  PanelButton(const std::string& label, Kind kind, const NativeTheme& theme, double height,
              double fontSize, double width = 0, uint32_t captionColor = 0xFFFFFFFF);
  static std::shared_ptr<PanelButton> create(const std::string& label, Kind kind,
                                             const NativeTheme& theme, double height,
                                             double fontSize, double width = 0,
                                             uint32_t captionColor = 0xFFFFFFFF) {
    return std::make_shared<PanelButton>(label, kind, theme, height, fontSize, width, captionColor);
  }

  const std::string& label() const { return _label; }
  double buttonWidth() const { return _width; }
  double buttonHeight() const { return _height; }
  // The caption's width alone, for measuring a row of buttons.
  static double captionWidth(const std::string& label, double fontSize,
                             const std::string& font = "Times New Roman");

 private:
  std::string _label;
  double _width, _height;
};

}  // namespace platform
