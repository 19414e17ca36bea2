#pragma once

#include <memory>

#include "app/oEngine.h"
#include "platform/display/Sprite.h"

namespace app {

// The entry object: it makes the root container and holds it as its only child.
class Main : public platform::Sprite {
 public:
  static std::shared_ptr<Main> create();
  const std::shared_ptr<oEngine>& engine() const { return _engine; }

 private:
  std::shared_ptr<oEngine> _engine;
};

}  // namespace app
