#include "larkmoss/ui/BitmapTF.h"

#include <algorithm>
#include <cmath>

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
  if (_bitmapdata) {
    if (width != _previousWidth || height != _previousHeight) {
      _release();
    } else {
      _bitmapdata->fillRect(_bitmapdata->rect(), 0);
    }
  }
  if (!_bitmapdata) {
    // Rounded up so that the last partial unit of the text is not cut off.
    int w = std::max(1, int(std::ceil(width - 1e-9)));
    int h = std::max(1, int(std::ceil(height - 1e-9)));
    _bitmapdata = platform::BitmapData::create(w, h, true, 0);
    _previousWidth = width;
    _previousHeight = height;
  }
  setBitmapData(_bitmapdata);
  setSmoothing(true);
  setPosition(textfield->x(), textfield->y());
  _bitmapdata->draw(*textfield, {}, platform::StageQuality::High, true);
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
