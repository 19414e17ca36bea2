/*
 * Covers how listeners are ordered, added and removed around a dispatch, and how handles and
 * guards end a callback's life. The tests count or log calls, so a callback that runs once too
 * often shows up in the result.
 */
#include <gtest/gtest.h>

#include "platform/events/EventDispatcher.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

using namespace platform;

TEST(EventDispatcher, PriorityThenRegistrationOrderAndRemovalDuringDispatch) {
  EventDispatcher d;
  std::vector<std::string> log;
  ListenerId second = 0;
  d.addEventListener("x", [&](Event&) { log.push_back("a0"); });
  // Priority 5 puts this ahead of "a0", though it was registered later.
  d.addEventListener(
      "x",
      [&](Event&) {
        log.push_back("b5");
        d.removeEventListener(second);                                    // removed: must not run
        d.addEventListener("x", [&](Event&) { log.push_back("late"); });  // waits for next time
      },
      false, 5);
  second = d.addEventListener("x", [&](Event&) { log.push_back("c0"); });
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"b5", "a0"}));
}

TEST(Subscription, RemovesItsListenerWhenDroppedMovedOrResetAndOutlivesItsDispatcher) {
  int calls = 0;
  Event e("x");
  auto d = std::make_unique<EventDispatcher>();
  {
    Subscription s = d->subscribe("x", [&](Event&) { ++calls; });
    d->dispatchEvent(e);
    // The move hands over the one registration, so the next dispatch makes one call, not two. With
    // the call before it that gives 2, and the dispatch after the block adds none.
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    EXPECT_TRUE(moved.active());
    d->dispatchEvent(e);
  }
  d->dispatchEvent(e);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(d->hasEventListener("x"));

  Subscription kept = d->subscribe("x", [&](Event&) { ++calls; });
  kept = d->subscribe("y", [&](Event&) { ++calls; });  // reassigning drops the first
  EXPECT_FALSE(d->hasEventListener("x"));
  d.reset();  // the dispatcher goes first: the handle must not touch it
  EXPECT_FALSE(kept.active());
  kept.reset();
}

TEST(LifeGuard, GuardedCallbacksStopWithTheirOwnerOrACancel) {
  int calls = 0;
  std::function<void(int)> late;
  {
    LifeGuard guard;
    auto fn = guard.guard([&](int n) { calls += n; });
    fn(1);
    guard.cancel();
    fn(10);
    late = guard.guard([&](int n) { calls += n; });
    late(100);
  }
  late(1000);
  // The powers of ten show which calls got through: 1 before the cancel and 100 from a callback
  // made after it. The cancelled 10 and the 1000 sent after the guard's end are missing.
  EXPECT_EQ(calls, 101);
}
