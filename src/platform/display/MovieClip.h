#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {

// A sprite with a timeline: each frame sets properties of named children. Frames are 1-based.
// Clips do not play by themselves here; owners choose frames with gotoAndStop.
class MovieClip : public Sprite {
 public:
  enum class Property { X, Y, ScaleX, ScaleY, Rotation, Alpha };
  struct Motion {
    std::string target;  // child name
    Property property;
    double from;
    double to;
    int fromFrame = 1;
    int toFrame = 0;  // 0: the last frame
  };

  int totalFrames() const { return _totalFrames; }
  void setTotalFrames(int n);
  int currentFrame() const { return _currentFrame; }
  void addMotion(Motion m);
  const std::vector<Motion>& motions() const { return _motions; }
  void gotoAndStop(int frame);
  void stop() { _playing = false; }
  bool isPlaying() const { return _playing; }

  static bool parseProperty(const std::string& name, Property& out);

 private:
  void applyFrame();
  int _totalFrames = 1;
  int _currentFrame = 1;
  bool _playing = false;
  std::vector<Motion> _motions;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
