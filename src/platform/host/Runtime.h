#pragma once

#include "platform/anim/AnimState.h"
#include "platform/events/EventsState.h"
#include "platform/events/LayerState.h"
#include "platform/io/IoState.h"
#include "platform/native/NativeState.h"
#include "platform/net/NetState.h"
#include "platform/text/TextState.h"

namespace platform {

class Host;

// Everything the platform keeps for the whole program, one state per runtime folder, made in
// the order of the layers (each may use the ones below it while it is made or torn down) and
// destroyed in the reverse order. The host makes one, or takes one made earlier to set the
// device and the folders up before the window opens; while it lives, every accessor
// (`RunLoop::main()`, `Tween::to`, `FileLoader::shared()`, `DeviceProfile::current()`...) reaches
// its state. It belongs to the host folder, the only one that sees every other.
class Runtime : public LayerState<Runtime> {
 public:
  EventsState events;
  AnimState anim;
  TextState text;
  IoState io;
  NetState net;
  NativeState native;

  // The host that owns this runtime, or nullptr before one takes it.
  Host* host = nullptr;
};

}  // namespace platform
