#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {

class DisplayObject;

// A picture of a display object (a label's text), drawn when its pixels are first needed
// rather than when it is made: one never shown (a hidden screen's, a state never entered)
// costs no drawing and no pixels. It draws the object as it is then; whoever changes the
// object makes a new picture. Kept once drawn. Draw from the interface thread only.
class DrawnPicture : public PictureSource {
 public:
  // How much taller than wide the screen will show the picture's pixels, asked when it is
  // drawn (BitmapData::draw's outputAspect).
  using AspectSource = std::function<double()>;

  // An `opaque` picture starts black, as an opaque BitmapData does; otherwise clear.
  DrawnPicture(std::shared_ptr<const DisplayObject> source, int width, int height,
               StageQuality quality, bool smoothing, bool opaque = false,
               AspectSource aspect = {});

  bool releasable() const override { return false; }
  std::vector<uint32_t> decode() const override;
  std::string_view compressed() const override { return {}; }

 private:
  std::shared_ptr<const DisplayObject> _source;
  int _width, _height;
  StageQuality _quality;
  bool _smoothing;
  bool _opaque;
  AspectSource _aspect;
};

}  // namespace platform
