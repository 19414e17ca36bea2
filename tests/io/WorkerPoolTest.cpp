/*
 * Checks the pool's size limits and the path of a job: its body runs on a worker, and the task it
 * returns runs on the UI thread, driven by RunLoopDriver.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "RunLoopDriver.h"
#include "platform/io/WorkerPool.h"

using namespace platform;

TEST(WorkerPool, SizeStaysBetweenTwoAndEight) {
  EXPECT_GE(WorkerPool::defaultThreadCount(), 2u);
  EXPECT_LE(WorkerPool::defaultThreadCount(), 8u);
  EXPECT_EQ(WorkerPool(0).threadCount(), 1u);
}

TEST(WorkerPool, WorkRunsOffTheUiThreadAndResultsComeBackOnIt) {
  RunLoop::main().reset();
  const auto ui = std::this_thread::get_id();
  // Atomic because workers touch it; the other counters change only in the returned tasks.
  std::atomic<int> onUi{0};
  std::set<std::thread::id> workers;
  int results = 0;
  bool resultsOffUi = false;
  {
    WorkerPool pool(3);
    for (int i = 0; i < 50; ++i)
      pool.executeThenPost([&, i]() -> RunLoop::Task {
        if (std::this_thread::get_id() == ui) ++onUi;
        auto id = std::this_thread::get_id();
        return [&, id, i] {
          workers.insert(id);
          if (std::this_thread::get_id() != ui) resultsOffUi = true;
          results += i;
        };
      });
    // The sum of 0 to 49 is 1225, so a lost result would keep it short.
    ASSERT_TRUE(RunLoopDriver::runUntil([&] { return results == 49 * 50 / 2; }));
  }
  EXPECT_EQ(onUi, 0);
  EXPECT_FALSE(resultsOffUi);
  EXPECT_FALSE(workers.count(ui));
  EXPECT_LE(workers.size(), 3u);
}
