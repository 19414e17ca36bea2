#include "larkmoss/ui/BitmapTF.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DrawnPicture.h"

namespace larkmoss::ui {

BitmapTF::BitmapTF() : platform::Bitmap(nullptr, true), textfield(platform::TextField::create()) {
  textfield->setEmbedFonts(true);
}

void BitmapTF::update() {
  if (textfield->text().empty()) {
    if (_bitmapdata) _release();
    return;
  }
  const double width = textfield->width();
  const double height = textfield->height();
  if (_bitmapdata && (width != _previousWidth || height != _previousHeight)) _release();
  // Rounded up so that the last partial unit of the text is not cut off.
  const int w = std::max(1, int(std::ceil(width - 1e-9)));
  const int h = std::max(1, int(std::ceil(height - 1e-9)));
  // Drawn when first shown, not now: many labels (hidden screens, states never entered) are
  // never shown at all.
  // The picture is shown stretched with the stage: its glyphs are drawn for the way the label
  // shows when it is first drawn, so that they keep their font's shape there.
  std::weak_ptr<const platform::DisplayObject> self = weak_from_this();
  auto drawing = std::make_shared<platform::DrawnPicture>(
      textfield, w, h, platform::StageQuality::High, true, false, [self] {
        auto label = self.lock();
        return label ? label->shownAspect() : 1.0;
      });
  if (_bitmapdata) {
    _bitmapdata->redrawFrom(std::move(drawing));
  } else {
    _bitmapdata = std::make_shared<platform::BitmapData>(w, h, true, std::move(drawing));
    _previousWidth = width;
    _previousHeight = height;
  }
  setBitmapData(_bitmapdata);
  setSmoothing(true);
  setPosition(textfield->x(), textfield->y());
}

void BitmapTF::setHtmlText(std::string_view pHtml) {
  textfield->setHtmlText(pHtml);
  update();
}

void BitmapTF::setText(std::string_view pText) {
  textfield->setText(pText);
  update();
}

std::string BitmapTF::text() const {
  return textfield->text();
}

void BitmapTF::setEmbedFonts(bool pEmbed) {
  textfield->setEmbedFonts(pEmbed);
}

void BitmapTF::_release() {
  _bitmapdata->dispose();
  _bitmapdata.reset();
  setBitmapData(nullptr);
}

}  // namespace larkmoss::ui
