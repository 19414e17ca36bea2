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

  int totalFrames() const { return totalFrames_; }
  void setTotalFrames(int n);
  int currentFrame() const { return currentFrame_; }
  void addMotion(Motion m);
  const std::vector<Motion>& motions() const { return motions_; }
  void gotoAndStop(int frame);
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  static bool parseProperty(const std::string& name, Property& out);

 private:
  void applyFrame();
  int totalFrames_ = 1;
  int currentFrame_ = 1;
  bool playing_ = false;
  std::vector<Motion> motions_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
