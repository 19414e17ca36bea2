#include <gtest/gtest.h>

void registerEmbeddedResources();

// The leak suppressions hold whichever way a test program starts: ctest's ENVIRONMENT property
// keeps only the first of the variables that tests/CMakeLists.txt lists.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" SOLTARIN_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv) {
  registerEmbeddedResources();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
