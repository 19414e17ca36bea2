/*
 * Changes the buttons and text fields of a layout in place, or builds new fields from them. The
 * button methods work state by state and rely on the child order, background at 0 and caption at
 * 1, so whatever they insert has to keep it. The first caption set on a state swaps its layout
 * text field for a label through cloneTextField, and later calls find that label and reuse it.
 * Cloning copies the settings first and replaces the field last, because the replaced field may
 * not outlive the call. Fitting a text measures by writing it into the real field at one size
 * after another.
 */
#include "larkmoss/tools/FormHelper.h"

#include <cmath>

#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"

namespace larkmoss::tools {

namespace {

// Null for a missing state as well as for one that is not a container; the callers then skip that
// state.
platform::DisplayObjectContainer* asContainer(const platform::DisplayObjectPtr& pState) {
  return dynamic_cast<platform::DisplayObjectContainer*>(pState.get());
}

std::string leadingWrapped(const std::string& pCaption, int pLeading) {
  return "<textformat leading='" + std::to_string(pLeading) + "'>" + pCaption + "</textformat>";
}

}  // namespace

void FormHelper::setButtonBackground(platform::SimpleButton& pButton, const std::string& pIdle,
                                     const std::string& pHighlighted) {
  auto dress = [](const platform::DisplayObjectPtr& pState, const std::string& pName) {
    auto* state = asContainer(pState);
    if (!state) return;
    auto pixels = AssetLoader::getInstance().getBitmap(pName);
    // A picture that did not load leaves the state as the layout drew it rather than putting
    // an empty picture where its background was.
    if (!pixels) return;
    // With two or more children, child 0 is the old background and goes. A lone child is taken for
    // the caption, so it stays and the picture slides in beneath it, which puts the caption at
    // index 1, where _labelState looks for it.
    if (state->numChildren() > 1) state->removeChildAt(0);
    state->addChildAt(platform::Bitmap::create(pixels, true), 0);
  };
  dress(pButton.upState(), pIdle);
  dress(pButton.downState(), pHighlighted);
  dress(pButton.overState(), pIdle);
}

FormHelper::ButtonStyle& FormHelper::buttonStyle() {
  return ServiceOwner::current().configuration().section<ButtonStyle>();
}

void FormHelper::setButtonText(platform::SimpleButton& pButton, const std::string& pText,
                               const std::string& pFont, int pSize, std::string pFontColor,
                               std::string pFontColorInverted, double pLabelPadding,
                               bool pCenterLabel) {
  // The defaults are filled in before the markup is built, since the same colour string is written
  // into the caption and then searched for to make the pressed one.
  if (pFontColor.empty()) pFontColor = buttonStyle().textColor;
  if (pFontColorInverted.empty()) pFontColorInverted = buttonStyle().invertedTextColor;
  std::string caption = pText;
  // Without a font the text is used as it stands: pSize is ignored, and the colours matter only if
  // pText itself contains pFontColor.
  if (!pFont.empty()) {
    caption = "<font face='" + pFont + "' color='" + pFontColor + "'" +
              (pSize != 0 ? " size='" + std::to_string(pSize) + "'" : "") + ">" + pText + "</font>";
  }
  // With the default colours, "<font face='F' color='#434343'>OK</font>" becomes "<font face='F'
  // color='#FFFFFF'>OK</font>".
  const std::string pressed = StringTools::strReplace(caption, pFontColor, pFontColorInverted);
  if (auto* up = asContainer(pButton.upState()))
    _labelState(*up, caption, pLabelPadding, pCenterLabel);
  if (auto* down = asContainer(pButton.downState()))
    _labelState(*down, pressed, pLabelPadding, pCenterLabel);
  if (auto* over = asContainer(pButton.overState()))
    _labelState(*over, caption, pLabelPadding, pCenterLabel);
}

void FormHelper::_labelState(platform::DisplayObjectContainer& pState, const std::string& pCaption,
                             double pLabelPadding, bool pCenterLabel) {
  // The padding applies to both sides, so the default of 15 keeps 30 units of the background's
  // width free.
  const double padding = pLabelPadding * 2;
  if (pState.numChildren() < 2) return;
  platform::DisplayObject* background = pState.getChildAt(0);
  platform::DisplayObject* caption = pState.getChildAt(1);
  ui::BitmapTFPtr label;
  if (auto* field = dynamic_cast<platform::TextField*>(caption)) {
    // The label takes the field's index, so it is child 1 from now on. The raw pointer `caption`
    // may dangle after this call and must not be used again.
    label = cloneTextField(field, true);
  } else {
    label = std::dynamic_pointer_cast<ui::BitmapTF>(pState.childAt(1));
  }
  if (!label) return;

  // Undoes the shrinking of an earlier caption; otherwise the new text would be measured at the
  // old scale.
  label->setScale(1);
  platform::TextField& field = *label->textfield;
  field.setHeight(1);
  field.setAutoSize(platform::TextField::AutoSize::Left);
  // Set once without leading just to count the lines, because the leading chosen below depends on
  // that count.
  field.setHtmlText(pCaption);
  // Captions of two lines ("<br>") are drawn with their lines pulled together.
  int leading = field.numLines() > 1 ? buttonStyle().twoLineSpacing : buttonStyle().lineSpacing;
  label->setHtmlText(leadingWrapped(pCaption, leading));

  // A background 200 wide and a label of 220 with padding 30 need 250, so the scale is 200 / 250 =
  // 0.8 and the label ends up 176 wide.
  if (label->width() + padding > background->width())
    label->setScale(background->width() / (label->width() + padding));
  if (pCenterLabel) {
    // Placed after scaling, since centring needs the final size: with the background at x 0 and
    // 200 wide, a 176 wide label and an offset of 3, x is 12 + 3 = 15.
    label->setX(background->x() + (background->width() - label->width()) / 2 +
                buttonStyle().textLeftOffset);
    label->setY(background->y() + (background->height() - label->height()) / 2 +
                buttonStyle().textTopOffset);
  }
}

void FormHelper::setTextFieldText(ui::BitmapTF& pTextField, const std::string& pText,
                                  const std::string& pFont, int pSize) {
  // pSize has an effect only together with a font.
  if (pFont.empty()) {
    pTextField.setHtmlText(pText);
    return;
  }
  pTextField.setHtmlText("<font face='" + pFont + "'" +
                         (pSize != 0 ? " size='" + std::to_string(pSize) + "'" : "") + ">" + pText +
                         "</font>");
}

// Copies the look and the place but not the text, which the callers set themselves where they want
// it.
void FormHelper::_copySettings(const platform::TextField& pFrom, platform::TextField& pTo) {
  pTo.setName(pFrom.name());
  pTo.setDefaultTextFormat(pFrom.defaultTextFormat());
  pTo.setX(pFrom.x());
  pTo.setY(pFrom.y());
  // The box as shown, before rotation, so that a turned field keeps its proportions.
  pTo.setWidth(pFrom.boxWidth() * std::fabs(pFrom.scaleX()));
  // The scale is folded into the size and its sign dropped, so a field 20 high at scale -1.5 gives
  // a copy 30 high.
  pTo.setHeight(pFrom.boxHeight() * std::fabs(pFrom.scaleY()));
  pTo.setMultiline(pFrom.multiline());
  pTo.setAntiAliasType(pFrom.antiAliasType());
  pTo.setWordWrap(pFrom.wordWrap());
  // Text fields here carry no filters.
  pTo.setSelectable(pFrom.selectable());
  pTo.setType(pFrom.type());
  pTo.setBorder(pFrom.border());
  pTo.setBorderColor(pFrom.borderColor());
  pTo.setBackground(pFrom.background());
  pTo.setBackgroundColor(pFrom.backgroundColor());
  // Turned last, once the size has been set on an upright field.
  pTo.setRotation(pFrom.rotation());
}

void FormHelper::_takePlace(const platform::TextField* pTextField,
                            const platform::DisplayObjectPtr& pReplacement) {
  platform::DisplayObjectContainer* parent = pTextField->parent();
  // A field without a parent is not replaced, yet the caller still gets its clone.
  if (!parent) return;
  // Reusing the index keeps the drawing order among the siblings.
  int index = parent->getChildIndex(pTextField);
  // Held until the replacement is in: the parent may have been its only owner.
  platform::DisplayObjectPtr removed = parent->removeChildAt(index);
  parent->addChildAt(pReplacement, index);
}

ui::BitmapTFPtr FormHelper::cloneTextField(const platform::TextField* pTextField, bool pReplace) {
  if (!pTextField) return nullptr;
  auto label = ui::BitmapTF::create();
  _copySettings(*pTextField, *label->textfield);
  label->textfield->setEmbedFonts(true);
  // Nothing may read pTextField after this: it can be destroyed when _takePlace returns.
  if (pReplace) _takePlace(pTextField, label);
  return label;
}

platform::TextFieldPtr FormHelper::cloneRealTextField(const platform::TextField* pTextField,
                                                      bool pReplace) {
  if (!pTextField) return nullptr;
  auto field = platform::TextField::create();
  _copySettings(*pTextField, *field);
  // Has to come before the replacement, while the field is certain to exist.
  field->setHtmlText(pTextField->htmlText());
  field->setEmbedFonts(true);
  if (pReplace) _takePlace(pTextField, field);
  return field;
}

ui::NativeTextPtr FormHelper::cloneStageText(const platform::TextField* pTextField, bool pReplace) {
  if (!pTextField) return nullptr;
  auto input = ui::NativeText::create();
  const platform::TextFormat& format = pTextField->defaultTextFormat();
  input->setName(pTextField->name());
  const double size = std::floor(format.size.value_or(0));
  // Sizes are cut to whole numbers, 14.6 to 14; anything below 1 counts as having no size.
  input->setFontSize(size >= 1 ? size : 12);
  input->setBackgroundColor(pTextField->backgroundColor());
  if (format.font) input->setFontFamily(*format.font);
  if (format.color) input->setColor(*format.color);
  input->setPosition(pTextField->x(), pTextField->y());
  input->setWidth(pTextField->boxWidth() * std::fabs(pTextField->scaleX()));
  input->setHeight(pTextField->boxHeight() * std::fabs(pTextField->scaleY()));
  if (pTextField->border()) {
    input->setBorderColor(pTextField->borderColor());
    input->setBorderThickness(5);
  }
  input->setText(pTextField->text());
  // The input is complete by now, so the field may go.
  if (pReplace) {
    if (platform::DisplayObjectContainer* parent = pTextField->parent()) {
      // The parent may be the field's only owner.
      platform::DisplayObjectPtr removed = parent->removeChildAt(parent->getChildIndex(pTextField));
      parent->addChild(input);
    }
  }
  return input;
}

void FormHelper::setTextAdaptFontSize(const std::string& pText, platform::TextField& pTextField,
                                      double pInnerPadding, const std::string& pFont, int pSize) {
  getFontSizeToFitText(pText, pTextField, pInnerPadding, true, pFont, pSize);
}

void FormHelper::setBitmapTextAdaptFontSize(const std::string& pText, ui::BitmapTF& pTextField,
                                            double pInnerPadding, const std::string& pFont,
                                            int pSize) {
  // The fitting writes straight to the inner field, so the label is updated afterwards.
  getFontSizeToFitText(pText, *pTextField.textfield, pInnerPadding, true, pFont, pSize);
  pTextField.update();
}

int FormHelper::getFontSizeToFitText(const std::string& pText, platform::TextField& pTextField,
                                     double pInnerPadding, bool pKeepText, const std::string& pFont,
                                     int pSize) {
  // Measured before any text is set, so that each size is tried against the same box.
  const double width = pTextField.width();
  const double height = pTextField.height();
  int size = pSize;
  if (size == 0) {
    double own = pTextField.defaultTextFormat().size.value_or(0);
    size = own == std::floor(own) ? int(own) : 0;
  }
  const std::string prefix = pFont.empty() ? "<font size='" : "<font face='" + pFont + "' size='";
  auto setAt = [&](int pAt) {
    pTextField.setHtmlText(prefix + std::to_string(pAt) + "'>" + pText + "</font>");
  };
  // The comparison is strict: in a field 100 wide with padding 4, a text 96 wide does not fit.
  auto fits = [&] {
    return width - pInnerPadding > pTextField.textWidth() &&
           height - pInnerPadding > pTextField.textHeight();
  };

  setAt(size);
  int leftAt = size;
  if (!fits()) {
    // From 14 it tries 13, 12, 11 and stops at the first that fits. If none does, the text stays
    // at MIN_TEXT_SIZE; a start size already at or below that is kept.
    for (int smaller = size - 1; smaller >= MIN_TEXT_SIZE; --smaller) {
      setAt(smaller);
      leftAt = smaller;
      if (fits()) break;
    }
  }
  // The size is still returned when the text was set only for measuring.
  if (!pKeepText) pTextField.setText("");
  return leftAt;
}

void FormHelper::useEmbeddedFontInTextField(platform::TextField& pTextField,
                                            const std::string& pEmbeddedFontName) {
  // Works on a copy of the format so that size, colour and the rest survive the change of font.
  platform::TextFormat format = pTextField.defaultTextFormat();
  format.font = pEmbeddedFontName;
  pTextField.setEmbedFonts(true);
  pTextField.setDefaultTextFormat(format);
}

}  // namespace larkmoss::tools
