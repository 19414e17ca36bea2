#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace larkmoss::ui {

// Where a modal overlay drawn on a 640 x 960 layout goes on the stage: undistorted (its rows
// scaled by the screen's vertical correction) below the top margin, and, when that would carry
// its lowest part past the bottom margin, shrunk evenly about the middle until it fits.
struct OverlayPlacement {
  static constexpr double DESIGN_WIDTH = 640;
  static constexpr double DESIGN_HEIGHT = 960;
  // Kept free below the lowest button, so it never touches the screen's edge.
  static constexpr double EDGE = 12;

  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;

  static OverlayPlacement fit(double pYScale, double pTopMargin, double pBottomMargin,
                              double pContentBottom);
  // The lowest edge of a layout's parts, in its own units.
  static double bottomOf(const platform::DisplayObjectContainer& pLayout);

  double mapX(double pX) const { return x + pX * scaleX; }
  double mapY(double pY) const { return y + pY * scaleY; }
  void applyTo(platform::DisplayObject& pContent) const;
};

}  // namespace larkmoss::ui
