#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace app {

// A scene that shows what the runtime draws: pictures, vector shapes, a styled text, a button
// with its states and a tween. The program shows it while the screens are being built.
class DemoScene : public platform::Sprite {
 public:
  static std::shared_ptr<DemoScene> create();

 private:
  void build();
  void bounce(bool right);
  std::shared_ptr<platform::Sprite> star_;
};

}  // namespace app
