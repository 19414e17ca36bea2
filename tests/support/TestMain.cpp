#include <gtest/gtest.h>

#include "support/PerCaseStates.h"

void registerEmbeddedResources();

// The leak suppressions hold whichever way a test program starts: ctest's ENVIRONMENT property
// keeps only the first of the variables that tests/CMakeLists.txt lists.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" SOLTARIN_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

// Reports from inside the uninstrumented system libraries are suppressed; any other fails the case.
extern "C" const char* __tsan_default_options() {
  return "suppressions=" SOLTARIN_SOURCE_DIR
         "/tests/tsan.supp:halt_on_error=1:"
         "second_deadlock_stack=1";
}

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

namespace testsupport {

int runCases(int argc, char** argv, testing::TestEventListener* perCase) {
  registerEmbeddedResources();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(perCase);
  return RUN_ALL_TESTS();
}

}  // namespace testsupport
