#pragma once

#include <memory>

#include "platform/events/FrameRegistry.h"
#include "platform/events/LayerState.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"

namespace platform {

// What the event layer keeps for the whole program: the UI thread's loop, the application
// object and the dispatchers that listen to frames. The registry is shared so that a dispatcher
// outliving its runtime can tell the list is gone.
class EventsState : public LayerState<EventsState> {
 public:
  RunLoop mainLoop;
  NativeApplication application;
  std::shared_ptr<FrameRegistry> frames = std::make_shared<FrameRegistry>();
};

}  // namespace platform
