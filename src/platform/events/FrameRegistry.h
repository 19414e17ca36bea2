#pragma once

#include <vector>

namespace platform {

class EventDispatcher;

// Dispatchers with frame listeners, in the order they registered. Entries are nulled (not
// erased) while a broadcast runs so that the iteration stays valid.
struct FrameRegistry {
  std::vector<EventDispatcher*> list;
  int broadcasting = 0;
  bool dirty = false;
};

}  // namespace platform
