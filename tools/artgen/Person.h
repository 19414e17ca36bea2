#pragma once

#include <optional>

#include "Color.h"
#include "Scene.h"

namespace artgen {

// A standing person in long clothes, seen from the front or from behind, drawn opaque: a
// neck that runs into the shoulders, arms that bend at the elbow towards where the scene puts
// the hands, hands with a thumb and fingers, a face with eyes, brows, nose and mouth, hair,
// cloth that falls in folds, and wings from the shoulder blades for the angels.
struct Person {
  struct Point {
    double x = 0, y = 0;
  };
  enum class Hair { kShort, kLong, kBun, kBald, kCurly, kHood };
  // Closed eyes and a faint smile; open eyes smiling; laughing; brows raised in sympathy;
  // open eyes and a still mouth.
  enum class Face { kSerene, kSmile, kJoy, kTender, kCalm };
  enum class Age { kChild, kAdult, kElder };

  double x = 0, y = 0;   // centre of the head
  double height = 100;   // from the top of the head to the feet
  bool back = false;     // seen from behind: no face
  double headScale = 1;  // children have larger heads for their size
  double flare = 1;      // width of the hem
  double bulk = 1;       // width of the body
  Color robe, skin, hair, rim;
  double rimAlpha = 0.5;
  Hair hairStyle = Hair::kShort;
  Face face = Face::kSmile;
  Age age = Age::kAdult;
  double turn = 0;  // -1..1: the face turned towards that side
  double tilt = 0;  // the head tilted, radians, positive towards the right
  bool bareForearms = false;
  bool beard = false;
  // Kneeling, seen from the front: the robe pools on the ground below the knees.
  bool kneeling = false;
  // A mantle over the shoulders, falling behind the body to the hem.
  std::optional<Color> mantle;
  // The colour of the girdle and the neckline; unset: the robe's, darker.
  std::optional<Color> trim;
  // Wings from the shoulder blades, drawn behind the body when the span is set.
  double wingSpan = 0, wingLift = 0.6;
  Color wingBase, wingTip;
  // A ring of light behind the head, in front of the wings; 0 for none.
  double haloRadius = 0;
  Color haloColor;
  // Where each hand goes; an unset hand hangs at the side.
  std::optional<Point> leftHand, rightHand;
  // Palms open, fingers apart (offering, blessing); otherwise a closed hand.
  bool openHands = false;
  // Leave the hands (or the whole arms) out of draw(), for a scene that paints something
  // between the body and them (a person held in the arms, the angel behind a person).
  bool handsLater = false;
  bool armsLater = false;

  void draw(Scene& s) const;
  void drawArms(Scene& s) const;
  void drawHands(Scene& s) const;

  double headRadius() const { return height * 0.068 * headScale; }
  double shoulderY() const { return y + headRadius() * 1.15 + height * 0.045; }
  double shoulderHalfWidth() const { return height * 0.105 * bulk; }
  // The shoulder each arm starts from: -1 left, +1 right.
  Point shoulder(double side) const;
  // Where the hand on `side` ends up once the arm has bent (or stretched) towards its target.
  Point handAt(double side) const;
  double feetY() const {
    return kneeling ? y - headRadius() + height * 0.62 : y - headRadius() + height;
  }

 private:
  void arm(Scene& s, double side) const;
  void hand(Scene& s, double side) const;
  Point elbow(double side, Point* hand) const;
  void head(Scene& s) const;
  void features(Scene& s) const;
  void hairBehind(Scene& s) const;
  void body(Scene& s) const;
};

}  // namespace artgen
