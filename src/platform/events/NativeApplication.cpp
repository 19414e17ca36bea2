/*
 * Turns exit and activation requests into events and keeps the resulting state for the host to
 * read.
 */
#include "platform/events/NativeApplication.h"

#include "platform/events/EventsState.h"

namespace platform {

NativeApplication& NativeApplication::instance() {
  return EventsState::current().application;
}

void NativeApplication::exit(int code) {
  // Cancelable: a listener that prevents it leaves the exit flag and code untouched.
  Event e(Event::EXITING, false, true);
  dispatchEvent(e);
  if (e.isDefaultPrevented()) return;
  _exitRequested = true;
  _exitCode = code;
}

void NativeApplication::setActive(bool active) {
  if (active == _active) return;
  _active = active;
  Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
  dispatchEvent(e);
}

}  // namespace platform
