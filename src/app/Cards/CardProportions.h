#pragma once

namespace app {

// The design space is stretched to the screen on each axis on its own, so a 2:3 box of design
// units is not 2:3 on the screen. Card pictures are drawn at the largest size that keeps their
// true 2:3 shape on the screen inside their box, centred in it; the deck scales of the
// application manager say how a design unit shows on each axis within the root container.
class CardProportions {
 public:
  struct Size {
    double width = 0;
    double height = 0;
  };

  // The drawn size of a card picture in a box of `pBoxWidth` x `pBoxHeight` design units.
  static Size fit(double pBoxWidth, double pBoxHeight);
  // The same with explicit deck scales (those of the application manager above).
  static Size fit(double pBoxWidth, double pBoxHeight, double pDeckScaleX, double pDeckScaleY);
  // The uniform scale that fits content drawn `pWidth` x `pHeight` inside the box.
  static double fitScale(double pWidth, double pHeight, double pBoxWidth, double pBoxHeight);

  static constexpr double ASPECT = 2.0 / 3.0;
};

}  // namespace app
