/*
 * Checks the rule that a layer's state is reached through its type and that the newest one alive
 * is the current one. Small states made for the test stand in for real layers, first made and
 * ended by hand, then through PerCaseStates, whose start and end hooks are called directly. The
 * last case looks at the states the test program itself keeps up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/EventsState.h"
#include "platform/events/LayerState.h"
#include "platform/events/RunLoop.h"
#include "support/PerCaseStates.h"

using namespace platform;

namespace {

struct Probe : LayerState<Probe> {
  int id = 0;
  explicit Probe(int i) : id(i) {}
};

// Gives an empty string when nothing is thrown, so the searches for text in the caller then fail
// instead of passing unnoticed.
std::string noRuntimeMessage() {
  try {
    Probe::current();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(LayerState, ReachingItWithNoneAliveThrowsAndNamesTheState) {
  EXPECT_EQ(Probe::tryCurrent(), nullptr);
  const std::string message = noRuntimeMessage();
  EXPECT_NE(message.find("no runtime"), std::string::npos) << message;
  EXPECT_NE(message.find("Probe"), std::string::npos) << message;
  // Nothing was made behind the caller's back: it still throws, and a state made now is current.
  EXPECT_THROW(Probe::current(), std::logic_error);
  {
    Probe made(1);
    EXPECT_EQ(&Probe::current(), &made);
  }
  EXPECT_THROW(Probe::current(), std::logic_error);
}

TEST(LayerState, TheNewestLiveStateIsCurrentWhateverOrderTheyEnd) {
  // Optionals let each state end on its own, out of the reverse order that scopes would force.
  // Once 2 and then 3 are gone, the current state falls back to 1, past the one already ended.
  std::optional<Probe> outer(std::in_place, 1), middle(std::in_place, 2), inner(std::in_place, 3);
  EXPECT_EQ(Probe::current().id, 3);
  middle.reset();
  EXPECT_EQ(Probe::current().id, 3);
  inner.reset();
  EXPECT_EQ(Probe::current().id, 1);
  outer.reset();
  EXPECT_EQ(Probe::tryCurrent(), nullptr);
}

TEST(PerCaseStates, MakesTheStatesLowestFirstForACaseAndEndsThemLowestLast) {
  // Static because member functions of a local struct cannot use the enclosing function's
  // automatic variables.
  static std::vector<std::string> log;
  struct Low : LayerState<Low> {
    Low() { log.push_back("make low"); }
    ~Low() { log.push_back("end low"); }
  };
  struct High : LayerState<High> {
    High() { log.push_back("make high, low is " + std::string(Low::tryCurrent() ? "up" : "down")); }
    ~High() { log.push_back("end high, low is " + std::string(Low::tryCurrent() ? "up" : "down")); }
  };
  testsupport::PerCaseStates<Low, High> perCase;
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  // The second round shows that the states can be made afresh after they have ended.
  for (int round = 0; round < 2; ++round) {
    log.clear();
    perCase.OnTestStart(info);
    Low* first = &Low::current();
    EXPECT_NE(High::tryCurrent(), nullptr);
    perCase.OnTestEnd(info);
    EXPECT_EQ(Low::tryCurrent(), nullptr);
    EXPECT_EQ(High::tryCurrent(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"make low", "make high, low is up",
                                             "end high, low is up", "end low"}))
        << "round " << round << ", low state " << first;
  }
}

TEST(PerCaseStates, TheProgramsOwnStatesAreUpInEveryCase) {
  // Ends the case here if no state is up, before the run loop is asked for.
  ASSERT_NE(EventsState::tryCurrent(), nullptr);
  EXPECT_FALSE(RunLoop::main().hasPendingTasks());
}
