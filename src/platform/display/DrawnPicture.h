#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

class DisplayObject;

// A picture of a display object (a label's text), drawn when its pixels are first needed
// rather than when it is made: one never shown (a hidden screen's, a state never entered)
// costs no drawing and no pixels. It draws the object as it is then; whoever changes the
// object makes a new picture. Kept once drawn.
// Drawing reads the display tree, so it happens on the interface thread only: this is no
// PictureSource, so neither a worker nor the thumbnails' thread can be handed one.
class DrawnPicture {
 public:
  // How much taller than wide the screen will show the picture's pixels, asked when it is
  // drawn (BitmapData::draw's outputAspect).
  using AspectSource = std::function<double()>;

  // An `opaque` picture starts black, as an opaque BitmapData does; otherwise clear.
  DrawnPicture(std::shared_ptr<const DisplayObject> source, int width, int height,
               StageQuality quality, bool smoothing, bool opaque = false, AspectSource aspect = {});

  // The picture, premultiplied, width * height entries.
  std::vector<uint32_t> draw() const;

 private:
  std::shared_ptr<const DisplayObject> _source;
  int _width, _height;
  StageQuality _quality;
  bool _smoothing;
  bool _opaque;
  AspectSource _aspect;
};

}  // namespace platform
