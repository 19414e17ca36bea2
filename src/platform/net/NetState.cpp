/*
 * Removes the reaping poller, whose callback refers to this state.
 */
#include "platform/net/NetState.h"

namespace platform {

NetState::~NetState() {
  if (reaper && reaperLoop) reaperLoop->removePoller(reaper);
}

}  // namespace platform
