#include <gtest/gtest.h>

#include "platform/events/EventDispatcher.h"

using namespace platform;

TEST(EventDispatcher, PriorityThenRegistrationOrderAndRemovalDuringDispatch) {
  EventDispatcher d;
  std::vector<std::string> log;
  ListenerId second = 0;
  d.addEventListener("x", [&](Event&) { log.push_back("a0"); });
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
