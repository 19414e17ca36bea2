#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"

namespace larkmoss::ui {

// A label that shows an off-screen text field as a smoothed picture. The picture is kept while
// the field keeps its size and only drawn again; a new one is made when the size changes, and
// it is released as soon as the text becomes empty. It is drawn when it is first shown, not
// when the text is set: a label never shown costs no drawing.
class BitmapTF : public platform::Bitmap {
 public:
  BitmapTF();
  static std::shared_ptr<BitmapTF> create() { return std::make_shared<BitmapTF>(); }

  // Draws the text field into the picture and moves the label to the field's position.
  void update();

  void setHtmlText(std::string_view pHtml);
  void setText(std::string_view pText);
  std::string text() const;
  // No redraw: it changes nothing on screen.
  void setEmbedFonts(bool pEmbed);

  // Never added to the display tree; FormHelper::cloneTextField puts its copy of a layout's
  // field here.
  platform::TextFieldPtr textfield;

 private:
  void _release();

  std::shared_ptr<platform::BitmapData> _bitmapdata;
  double _previousWidth = 0;
  double _previousHeight = 0;
};

using BitmapTFPtr = std::shared_ptr<BitmapTF>;

}  // namespace larkmoss::ui
