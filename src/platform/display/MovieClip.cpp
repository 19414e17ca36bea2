/*
 * Moves named children along a timeline: a motion is a linear ramp of one property between two
 * frames, and applyFrame writes its value at the current frame to the child. That happens when a
 * motion is added or the frame changes. _currentFrame stays within 1 and _totalFrames.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

namespace platform {

void MovieClip::setTotalFrames(int n) {
  _totalFrames = std::max(1, n);
  // Runs after the new total is stored, since gotoAndStop clamps against it.
  if (_currentFrame > _totalFrames) gotoAndStop(_totalFrames);
}

void MovieClip::addMotion(Motion m) {
  _motions.push_back(std::move(m));
  applyFrame();
}

void MovieClip::gotoAndStop(int frame) {
  _playing = false;
  frame = std::clamp(frame, 1, _totalFrames);
  if (frame == _currentFrame) return;
  _currentFrame = frame;
  applyFrame();
}

bool MovieClip::parseProperty(const std::string& name, Property& out) {
  static const std::pair<const char*, Property> table[] = {{"x", Property::X},
                                                           {"y", Property::Y},
                                                           {"scaleX", Property::ScaleX},
                                                           {"scaleY", Property::ScaleY},
                                                           {"rotation", Property::Rotation},
                                                           {"alpha", Property::Alpha}};
  for (auto& [n, p] : table)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

void MovieClip::applyFrame() {
  // Motions run in the order added, so a later one on the same child and property overwrites an
  // earlier one, even outside its own frames.
  for (const Motion& m : _motions) {
    DisplayObject* child = getChildByName(m.target);
    if (!child) continue;
    int last = m.toFrame > 0 ? m.toFrame : _totalFrames;
    // From 0 to 100 over frames 1 to 5, frame 2 gives t = 0.25 and v = 25. An empty span takes the
    // end value at once, avoiding a division by zero.
    double t =
        last > m.fromFrame
            ? std::clamp(double(_currentFrame - m.fromFrame) / (last - m.fromFrame), 0.0, 1.0)
            : 1.0;
    double v = m.from + (m.to - m.from) * t;
    switch (m.property) {
      case Property::X:
        child->setX(v);
        break;
      case Property::Y:
        child->setY(v);
        break;
      case Property::ScaleX:
        child->setScaleX(v);
        break;
      case Property::ScaleY:
        child->setScaleY(v);
        break;
      case Property::Rotation:
        child->setRotation(v);
        break;
      case Property::Alpha:
        child->setAlpha(v);
        break;
    }
  }
}

}  // namespace platform
