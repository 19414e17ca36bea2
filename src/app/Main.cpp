/*
 * Attaches the engine outside the constructor, once a shared owner exists.
 */
#include "app/Main.h"

namespace app {

std::shared_ptr<Main> Main::create() {
  auto m = std::make_shared<Main>();
  m->_engine = oEngine::create();
  m->addChild(m->_engine);
  return m;
}

}  // namespace app
