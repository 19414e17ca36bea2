#include "app/Cards/CardProportions.h"

#include <algorithm>

#include "app/Tools/ApplicationManager.h"

namespace app {

CardProportions::Size CardProportions::fit(double pBoxWidth, double pBoxHeight) {
  const auto& application = ApplicationManager::instance();
  return fit(pBoxWidth, pBoxHeight, application.deckScaleX, application.deckScaleY);
}

CardProportions::Size CardProportions::fit(double pBoxWidth, double pBoxHeight, double pDeckScaleX,
                                           double pDeckScaleY) {
  if (pBoxWidth <= 0 || pBoxHeight <= 0) return {0, 0};
  // Scales not computed yet (no screen) leave the design space square.
  const double squeeze = pDeckScaleX > 0 && pDeckScaleY > 0 ? pDeckScaleY / pDeckScaleX : 1;
  // Design height of a picture one design unit wide that looks 2:3 on the screen.
  const double perWidth = squeeze / ASPECT;
  const double width = std::min(pBoxWidth, pBoxHeight / perWidth);
  return {width, width * perWidth};
}

double CardProportions::fitScale(double pWidth, double pHeight, double pBoxWidth,
                                 double pBoxHeight) {
  if (pWidth <= 0 || pHeight <= 0) return 1;
  return std::min(pBoxWidth / pWidth, pBoxHeight / pHeight);
}

}  // namespace app
