#include "platform/events/NativeApplication.h"

namespace platform {

NativeApplication& NativeApplication::instance() {
  static NativeApplication app;
  return app;
}

void NativeApplication::exit(int code) {
  Event e(Event::EXITING, false, true);
  dispatchEvent(e);
  if (e.isDefaultPrevented()) return;
  exitRequested_ = true;
  exitCode_ = code;
}

void NativeApplication::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
  dispatchEvent(e);
}

}  // namespace platform
