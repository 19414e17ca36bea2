#pragma once

#include <optional>

#include "Color.h"
#include "Scene.h"

namespace artgen {

// A standing person in a long robe, seen from the front or from behind, drawn opaque. Hands
// are placed where the scene needs them (on a neighbour's hand, a lantern, a shoulder) and
// the arms bend to reach them, so joined hands really meet.
struct Person {
  struct Point {
    double x = 0, y = 0;
  };
  enum class Hair { kShort, kLong, kBun, kBald };

  double x = 0, y = 0;   // centre of the head
  double height = 100;   // from the top of the head to the feet
  bool back = false;     // seen from behind: no face
  double headScale = 1;  // children have larger heads for their size
  double flare = 1;      // width of the robe's hem
  Color robe, skin, hair, rim;
  double rimAlpha = 0.5;
  Hair hairStyle = Hair::kShort;
  bool bareForearms = false;
  // Where each hand goes; an unset hand hangs at the side.
  std::optional<Point> leftHand, rightHand;
  // Leave the hands out of draw(), for a scene that paints something between the body and
  // the hands (the angel behind a person with its hands on the person's shoulders).
  bool handsLater = false;

  void draw(Scene& s) const;
  void drawHands(Scene& s) const;

  double headRadius() const { return height * 0.068 * headScale; }
  double shoulderY() const { return y + headRadius() * 1.15 + height * 0.045; }
  double shoulderHalfWidth() const { return height * 0.105; }
  // The shoulder each arm starts from: -1 left, +1 right.
  Point shoulder(double side) const;
  // Where the hand on `side` ends up once the arm has bent (or stretched) towards its target.
  Point handAt(double side) const;
  double feetY() const { return y - headRadius() + height; }

 private:
  void arm(Scene& s, double side) const;
  Point elbow(double side, Point* hand) const;
  void head(Scene& s) const;
};

}  // namespace artgen
