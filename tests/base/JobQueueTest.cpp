#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/JobQueue.h"

using platform::JobQueue;

// One job holds the only thread until released, so the rest stay queued.
TEST(JobQueue, ABoundedQueueRefusesPastItsBoundAndStoppingCallsTheUnstartedWithFalse) {
  std::mutex m;
  std::condition_variable cv;
  bool release = false, holding = false;
  std::vector<int> outcomes;  // +n ran, -n dropped
  {
    JobQueue queue(1, 2);
    ASSERT_TRUE(queue.push([&](bool) {
      std::unique_lock<std::mutex> lock(m);
      holding = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    }));
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return holding; });
    }
    for (int n : {1, 2})
      EXPECT_TRUE(queue.push([&, n](bool started) { outcomes.push_back(started ? n : -n); }));
    EXPECT_FALSE(queue.push([&](bool) { outcomes.push_back(99); }));
    {
      std::lock_guard<std::mutex> lock(m);
      release = true;
    }
    cv.notify_all();
    queue.waitIdle();
    EXPECT_EQ(outcomes, (std::vector<int>{1, 2}));
  }
  // Held again, two queued: the queue stops before they start.
  release = holding = false;
  {
    JobQueue queue(1);
    ASSERT_TRUE(queue.push([&](bool) {
      std::unique_lock<std::mutex> lock(m);
      holding = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    }));
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return holding; });
    }
    for (int n : {3, 4}) queue.push([&, n](bool started) { outcomes.push_back(started ? n : -n); });
    // Released once the queue refuses work, that is once it has taken the unstarted jobs.
    std::thread releaser([&] {
      while (queue.push([](bool) {})) std::this_thread::yield();
      std::lock_guard<std::mutex> lock(m);
      release = true;
      cv.notify_all();
    });
    queue.stop();
    releaser.join();
  }
  EXPECT_EQ(outcomes, (std::vector<int>{1, 2, -3, -4}));
}

TEST(JobQueue, EveryJobRunsOnceOnSeveralThreads) {
  std::atomic<int> sum{0};
  JobQueue queue(4);
  for (int i = 1; i <= 1000; ++i) queue.push([&, i](bool started) { if (started) sum += i; });
  queue.waitIdle();
  EXPECT_EQ(sum, 500500);
}
