#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events/LayerState.h"

namespace platform {

// What the tween layer keeps for the whole program: the running tweens and delayed calls.
class AnimState : public LayerState<AnimState> {
 public:
  struct Job;

  std::vector<std::shared_ptr<Job>> jobs;
  uint64_t nextId = 1;
  bool reducedMotion = false;
};

}  // namespace platform
