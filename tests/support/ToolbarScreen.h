#pragma once

#include <memory>

#include "app/Interface/Overlay.h"
#include "app/Screen/Screen.h"
#include "platform/display/Stage.h"

namespace testsupport {

// A plain screen on the stage, handed the run's toolbar, for cases that put cards or readings
// up themselves: it carries out their toolbar requests as the screens of a run do.
inline std::shared_ptr<app::Screen> screenWithToolbar(platform::Stage& pStage) {
  auto screen = std::make_shared<app::Screen>();
  screen->setToolbar(app::Overlay::instancePtr());
  pStage.addChild(screen);
  return screen;
}

}  // namespace testsupport
