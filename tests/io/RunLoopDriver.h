#pragma once

#include <functional>

#include "platform/events/RunLoop.h"
#include "platform/io/WorkerPool.h"

// Plays the host for tests: drains the UI loop, waiting on its condition variable (never
// sleeping) until `done` holds, for a bounded number of rounds.
class RunLoopDriver {
 public:
  static bool runUntil(const std::function<bool()>& done, int rounds = 5000) {
    auto& loop = platform::RunLoop::main();
    for (int i = 0; i < rounds && !done(); ++i) {
      loop.waitForWork(10.0);
      loop.runPending();
    }
    return done();
  }

  // For a pool of one thread: returns once every job queued so far has run and what it posted
  // has been handled.
  static bool flush(platform::WorkerPool& pool) {
    bool flushed = false;
    pool.executeThenPost([&flushed] { return [&flushed] { flushed = true; }; });
    return runUntil([&] { return flushed; });
  }
};
