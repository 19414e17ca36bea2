#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "platform/events/LayerState.h"
#include "platform/events/RunLoop.h"
#include "platform/net/DesktopOpener.h"
#include "platform/net/UrlOpener.h"

namespace platform {

// What the network layer keeps for the whole program: the openers tests may replace, and the
// desktop openers started and not yet reaped.
class NetState : public LayerState<NetState> {
 public:
  NetState() = default;
  // Stops reaping; children still running are left to the system.
  ~NetState();

  DesktopOpener::Handler desktopHandler;
  UrlOpener::Handler urlHandler;
  UrlOpener::FailureHandler urlFailureHandler;
  // Openers started and not yet reaped, with what to call when each ends.
  struct Child {
    pid_t pid;
    std::function<void(bool)> exited;
  };
  std::vector<Child> children;
  RunLoop* reaperLoop = nullptr;
  RunLoop::PollerId reaper = 0;
};

}  // namespace platform
