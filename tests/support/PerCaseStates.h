#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

// Runs the program's cases with `perCase` told of each one (gtest owns it).
int runCases(int argc, char** argv, testing::TestEventListener* perCase);

// The platform states a test program stands on, made fresh before each case (before its fixture)
// and destroyed after it, lowest layer first and last, as a runtime makes them: no case sees
// what another left, and code a case runs without a host of its own still finds a state.
template <class... States>
class PerCaseStates : public testing::EmptyTestEventListener {
 public:
  static int run(int argc, char** argv) { return runCases(argc, argv, new PerCaseStates); }

  void OnTestStart(const testing::TestInfo&) override {
    (_made.push_back(std::make_shared<States>()), ...);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    while (!_made.empty()) _made.pop_back();
  }

 private:
  std::vector<std::shared_ptr<void>> _made;
};

}  // namespace testsupport
