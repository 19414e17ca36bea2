/*
 * Computes where an overlay goes between the screen's margins and how far it must shrink:
 * bottomOf() measures the layout, fit() places it, and applyTo() sets the result.
 */
#include "larkmoss/ui/OverlayPlacement.h"

#include <algorithm>

namespace larkmoss::ui {

OverlayPlacement OverlayPlacement::fit(double pYScale, double pTopMargin, double pBottomMargin,
                                       double pContentBottom) {
  OverlayPlacement p;
  p.y = pTopMargin;
  p.scaleY = pYScale;
  // With a vertical scale of 1, margins of 44 and 40 and content 960 high, the room is 864, so
  // both scales become 0.9 and x is 32.
  const double room = DESIGN_HEIGHT - pBottomMargin - EDGE - pTopMargin;
  const double needed = pContentBottom * pYScale;
  if (needed > room && needed > 0 && room > 0) {
    const double shrink = room / needed;
    p.scaleX = shrink;
    p.scaleY = pYScale * shrink;
    p.x = (DESIGN_WIDTH - DESIGN_WIDTH * shrink) / 2;
  }
  return p;
}

double OverlayPlacement::bottomOf(const platform::DisplayObjectContainer& pLayout) {
  double bottom = 0;
  for (int i = 0; i < pLayout.numChildren(); ++i) {
    const platform::DisplayObject* child = pLayout.getChildAt(i);
    bottom = std::max(bottom, child->y() + child->height());
  }
  return bottom;
}

void OverlayPlacement::applyTo(platform::DisplayObject& pContent) const {
  pContent.setX(x);
  pContent.setY(y);
  pContent.setScaleX(scaleX);
  pContent.setScaleY(scaleY);
}

}  // namespace larkmoss::ui
