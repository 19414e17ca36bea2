#pragma once

#include <string>

#include "larkmoss/ui/BitmapTF.h"
#include "larkmoss/ui/NativeText.h"
#include "platform/display/SimpleButton.h"
#include "platform/text/TextField.h"

namespace larkmoss::tools {

// Dresses the buttons and text fields of layouts: background pictures and HTML captions for
// buttons, label copies of layout text fields, and fitting a text into a field by its size.
//
// A layout button's up, over and down states are containers whose child 0 is the background
// picture and child 1 the caption (a text field, replaced by a BitmapTF the first time a
// caption is set). The hit area is never touched.
class FormHelper {
 public:
  static constexpr int MIN_TEXT_SIZE = 8;

  // How captions are coloured and placed; the application sets its own at start-up.
  struct ButtonStyle {
    std::string textColor = "#434343";
    std::string invertedTextColor = "#FFFFFF";
    int lineSpacing = 0;
    int twoLineSpacing = -6;
    double textLeftOffset = 3;
    double textTopOffset = 0;
  };
  static ButtonStyle& buttonStyle();

  // The picture `pIdle` under the caption of the up and over states, `pHighlighted` under the
  // down state's. The states share the loaded pixels.
  static void setButtonBackground(platform::SimpleButton& pButton, const std::string& pIdle,
                                  const std::string& pHighlighted);
  // Sets the caption on the up, down and over states; the down state shows it with
  // `pFontColorInverted` in place of `pFontColor`. Empty colours take the button defaults.
  static void setButtonText(platform::SimpleButton& pButton, const std::string& pText,
                            const std::string& pFont = "", int pSize = 0,
                            std::string pFontColor = "", std::string pFontColorInverted = "",
                            double pLabelPadding = 15, bool pCenterLabel = true);
  static void setTextFieldText(ui::BitmapTF& pTextField, const std::string& pText,
                               const std::string& pFont = "", int pSize = 0);

  // A label over a copy of the field's settings, without its text; null for a null field.
  // With `pReplace` the label takes the field's place in its parent.
  static ui::BitmapTFPtr cloneTextField(const platform::TextField* pTextField,
                                        bool pReplace = false);
  // The same as a plain text field that also takes the field's HTML text.
  static platform::TextFieldPtr cloneRealTextField(const platform::TextField* pTextField,
                                                   bool pReplace = false);
  // A native input set up from the field's name, size (12 when it has none), background,
  // font, colour, place, border and plain text; null for a null field. With `pReplace` the
  // field leaves its parent and the input goes on top of the parent's children.
  static ui::NativeTextPtr cloneStageText(const platform::TextField* pTextField,
                                          bool pReplace = false);

  static void setTextAdaptFontSize(const std::string& pText, platform::TextField& pTextField,
                                   double pInnerPadding, const std::string& pFont = "",
                                   int pSize = 0);
  static void setBitmapTextAdaptFontSize(const std::string& pText, ui::BitmapTF& pTextField,
                                         double pInnerPadding, const std::string& pFont = "",
                                         int pSize = 0);
  // Sets the text at the largest size, from the start size down to MIN_TEXT_SIZE, at which it
  // fits inside the field less `pInnerPadding`, and returns the size it was left at. The start
  // size is `pSize`, or the field's own when `pSize` is 0; sizes never go above it.
  static int getFontSizeToFitText(const std::string& pText, platform::TextField& pTextField,
                                  double pInnerPadding, bool pKeepText, const std::string& pFont,
                                  int pSize);
  static void useEmbeddedFontInTextField(platform::TextField& pTextField,
                                         const std::string& pEmbeddedFontName);

 private:
  static void _copySettings(const platform::TextField& pFrom, platform::TextField& pTo);
  static void _takePlace(const platform::TextField* pTextField,
                         const platform::DisplayObjectPtr& pReplacement);
  static void _labelState(platform::DisplayObjectContainer& pState, const std::string& pCaption,
                          double pLabelPadding, bool pCenterLabel);
};

}  // namespace larkmoss::tools
