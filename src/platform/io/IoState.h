#pragma once

#include "platform/events/LayerState.h"
#include "platform/io/AppPaths.h"
#include "platform/io/DecoderRegistry.h"
#include "platform/io/FileLoader.h"
#include "platform/io/WorkerPool.h"

namespace platform {

// What the loading layer keeps for the whole program: the folders, the decoders, the worker
// threads and the loader over them. Members go in reverse order: pending loads are cancelled
// before the workers are joined, and the workers before the decoders they run.
class IoState : public LayerState<IoState> {
 public:
  AppPaths paths;
  DecoderRegistry decoders;
  WorkerPool workers;
  FileLoader files{workers, paths, decoders};
};

}  // namespace platform
