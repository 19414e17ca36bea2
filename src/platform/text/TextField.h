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
// with the registered fonts, whatever `embedFonts` says (and the machine's behind them for
// the user's text).
//
// The text is laid out when something that moves it changes (lazily, at the next query or
// drawing) and drawn into a picture at the scale it is shown at. On the stage the field keeps
// that picture until the text or the scale changes; off the stage (drawn into a BitmapData)
// it keeps none, as the BitmapData holds the result. On a screen that stretches one axis more
// than the other the glyphs keep their font's shape: they are drawn at the smaller of the two
// scales, so every line stays in the room the layout gave it, each line keeping its alignment
// and the middle of its height.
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
  const std::vector<TextParagraph>& paragraphs() const { return _paragraphs; }

  // The format of text set from now on. Setting lays the given fields over the current ones;
  // text already set keeps its format.
  const TextFormat& defaultTextFormat() const { return _defaultFormat; }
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
  AutoSize autoSize() const { return _autoSize; }
  void setAutoSize(AutoSize a);
  bool multiline() const { return _multiline; }
  void setMultiline(bool v) { _multiline = v; }
  // Lines wrap at the box width less the gutters.
  bool wordWrap() const { return _wordWrap; }
  void setWordWrap(bool v);
  // At most this many lines show, the last one ending in an ellipsis when the text goes on; a
  // text that does not wrap is cut at the box width the same way. 0: no limit.
  int maxLines() const { return _maxLines; }
  void setMaxLines(int n);
  // Whether a line broken inside a word ends with an inserted hyphen; off for texts such as web
  // addresses, which must read exactly as written.
  bool hyphenate() const { return _hyphenate; }
  void setHyphenate(bool v);
  // Whether the text is the user's (typed, or read back from the record): characters the
  // registered fonts lack come from the machine's fonts instead of showing as boxes.
  bool userText() const { return _userText; }
  void setUserText(bool v);
  // Whether some of the text does not show because of maxLines.
  bool cut() const;
  bool embedFonts() const { return _embedFonts; }
  void setEmbedFonts(bool v) { _embedFonts = v; }
  bool border() const { return _border; }
  void setBorder(bool v);
  uint32_t borderColor() const { return _borderColor; }
  void setBorderColor(uint32_t rgb);
  bool background() const { return _background; }
  void setBackground(bool v);
  uint32_t backgroundColor() const { return _backgroundColor; }
  void setBackgroundColor(uint32_t rgb);
  bool selectable() const { return _selectable; }
  void setSelectable(bool v) { _selectable = v; }
  Type type() const { return _type; }
  void setType(Type t) { _type = t; }
  AntiAliasType antiAliasType() const { return _antiAliasType; }
  void setAntiAliasType(AntiAliasType t) { _antiAliasType = t; }

  int numLines() const;
  double textWidth() const;
  double textHeight() const;
  // Zeros for a line that does not exist.
  TextLineMetrics getLineMetrics(int lineIndex) const;

  // The box, 0, 0, width, height.
  Rectangle contentBounds() const override;
  void renderContent(Canvas& canvas, double alpha) const override;

  // The picture kept from the last drawing on the stage; null when there is none.
  const BitmapData* cachedPicture() const { return _picture.get(); }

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
  // `aspect`: the canvas's output aspect, under which the glyphs keep their font's shape.
  void paint(double scaleX, double scaleY, double aspect) const;

  std::vector<TextParagraph> _paragraphs;
  TextFormat _defaultFormat = TextFormat::defaults();
  double _boxWidth = 100, _boxHeight = 100;
  AutoSize _autoSize = AutoSize::None;
  Type _type = Type::Dynamic;
  AntiAliasType _antiAliasType = AntiAliasType::Normal;
  bool _multiline = false, _wordWrap = false, _embedFonts = false, _selectable = true;
  bool _border = false, _background = false;
  bool _hyphenate = true;
  bool _userText = false;
  bool _cut = false;  // lines dropped past maxLines
  int _maxLines = 0;
  uint32_t _borderColor = 0x000000, _backgroundColor = 0xFFFFFF;

  bool _layoutDirty = true;
  std::vector<LayoutPtr> _layouts;
  std::vector<Line> _lines;
  double _textWidth = 0, _textHeight = 0;

  mutable std::shared_ptr<BitmapData> _picture;
  mutable bool _pictureDirty = true;
  mutable double _pictureScaleX = 0, _pictureScaleY = 0, _pictureAspect = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
