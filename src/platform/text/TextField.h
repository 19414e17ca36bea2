#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/InteractiveObject.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "platform/text/TextParagraph.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace platform {

// A box of rich text. The text sits 2 units in from each side of the box (the gutter);
// textWidth and textHeight measure the text alone.
//
// Width and height of a text field are its box: setWidth and setHeight change the box, not
// the scale (the box is box width x scaleX wide on screen, and width() reads that back).
//
// Line breaks (`br`, `p`, line-break characters) always break lines; `multiline`, like
// `selectable` and `type`, is only stored for the fields that copy it. Text is always drawn
// with the registered fonts, whatever `embedFonts` says.
//
// The text is laid out when something that moves it changes (lazily, at the next query or
// drawing) and drawn into a picture at the scale it is shown at. On the stage the field keeps
// that picture until the text or the scale changes; off the stage (drawn into a BitmapData)
// it keeps none, as the BitmapData holds the result.
class TextField : public InteractiveObject {
 public:
  enum class AutoSize { None, Left, Center, Right };
  enum class Type { Dynamic, Input };
  enum class AntiAliasType { Normal, Advanced };

  static constexpr double kGutter = 2;

  TextField();
  ~TextField() override;
  static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

  // Plain text: paragraphs and line breaks as "\n".
  std::string text() const;
  // "\n", "\r\n" and "\r" break lines; the text takes the default format.
  void setText(std::string_view text);
  // The text as HTML in which every run states its whole format.
  std::string htmlText() const;
  // Markup of the HTML subset (HtmlTextParser); what it leaves unset comes from the default
  // format.
  void setHtmlText(std::string_view html);
  // Characters (code points) of text().
  int length() const;
  const std::vector<TextParagraph>& paragraphs() const { return paragraphs_; }

  // The format of text set from now on. Setting lays the given fields over the current ones;
  // text already set keeps its format.
  const TextFormat& defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& format);
  // Lays `format` over the characters [beginIndex, endIndex) of text(); -1, -1 is the whole
  // text, a single index one character. Alignment and leading go to the paragraphs touched.
  void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);

  double boxWidth() const;
  double boxHeight() const;
  void setWidth(double w) override;
  void setHeight(double h) override;

  // The box follows the text: height = textHeight + 4 and, without word wrap,
  // width = textWidth + 4, keeping the left edge, the centre or the right edge in place.
  AutoSize autoSize() const { return autoSize_; }
  void setAutoSize(AutoSize a);
  bool multiline() const { return multiline_; }
  void setMultiline(bool v) { multiline_ = v; }
  // Lines wrap at the box width less the gutters.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  bool embedFonts() const { return embedFonts_; }
  void setEmbedFonts(bool v) { embedFonts_ = v; }
  bool border() const { return border_; }
  void setBorder(bool v);
  uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(uint32_t rgb);
  bool background() const { return background_; }
  void setBackground(bool v);
  uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t rgb);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  AntiAliasType antiAliasType() const { return antiAliasType_; }
  void setAntiAliasType(AntiAliasType t) { antiAliasType_ = t; }

  int numLines() const;
  double textWidth() const;
  double textHeight() const;
  // Zeros for a line that does not exist.
  TextLineMetrics getLineMetrics(int lineIndex) const;

  // The box, 0, 0, width, height.
  Rectangle contentBounds() const override;
  void renderContent(Canvas& canvas, double alpha) const override;

  // The picture kept from the last drawing on the stage; null when there is none.
  const BitmapData* cachedPicture() const { return picture_.get(); }

 private:
  struct LayoutDeleter {
    void operator()(PangoLayout* l) const;
  };
  using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;
  struct Line {
    PangoLayoutLine* line;  // owned by its paragraph's layout
    size_t paragraph;
    double logicalX;  // where Pango puts the line's left edge
    double x, top, baseline;
    TextLineMetrics metrics;
  };

  void layoutChanged();
  void pictureChanged();
  void ensureLayout();
  const TextField& laidOut() const;
  void paint(double scaleX, double scaleY) const;

  std::vector<TextParagraph> paragraphs_;
  TextFormat defaultFormat_ = TextFormat::defaults();
  double boxWidth_ = 100, boxHeight_ = 100;
  AutoSize autoSize_ = AutoSize::None;
  Type type_ = Type::Dynamic;
  AntiAliasType antiAliasType_ = AntiAliasType::Normal;
  bool multiline_ = false, wordWrap_ = false, embedFonts_ = false, selectable_ = true;
  bool border_ = false, background_ = false;
  uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;

  bool layoutDirty_ = true;
  std::vector<LayoutPtr> layouts_;
  std::vector<Line> lines_;
  double textWidth_ = 0, textHeight_ = 0;

  mutable std::shared_ptr<BitmapData> picture_;
  mutable bool pictureDirty_ = true;
  mutable double pictureScaleX_ = 0, pictureScaleY_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
