#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

namespace larkmoss::ui {

// A short confirmation ("Saved to your journal") that shows over the screen for a moment and
// goes by itself: one line on a dark band near the bottom. It takes no input, so it never
// stands in the way of a tap; a newer one takes the place of one still showing.
class Toast : public platform::Sprite {
 public:
  static constexpr double FADE_SECONDS = 0.2;
  static constexpr double SHOW_SECONDS = 1.8;
  static constexpr double CENTRE_Y = 800;
  static constexpr uint32_t BAND_COLOR = 0x1E1A12;
  static constexpr uint32_t TEXT_COLOR = 0xF3E6C4;

  struct Style {
    std::string font = "Times New Roman";
    double fontSize = 30;
  };
  static Style& style();

  // `pYScale` undoes the stage's vertical stretch, so the band keeps its proportions.
  static void show(platform::Stage* pStage, const std::string& pText, double pYScale = 1);
  // The toast on the stage, if one shows.
  static std::shared_ptr<Toast> current();

  explicit Toast(const std::string& pText);
  const std::string& text() const { return _text; }

 private:
  void _fadeOut();

  std::string _text;
  platform::TextFieldPtr _label;
};

}  // namespace larkmoss::ui
