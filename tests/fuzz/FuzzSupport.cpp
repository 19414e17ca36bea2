#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/Runtime.h"

void registerEmbeddedResources();

// The leak sanitizer finds this function by its exact name and C linkage.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" SOLTARIN_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

namespace fuzzsupport {

void initialise() {
  static bool done = false;
  if (done) return;
  done = true;
  registerEmbeddedResources();
  // The run's runtime, as the program makes one at start; never destroyed, since the inputs'
  // leftovers may be torn down after main() returns.
  static auto* runtime = new platform::Runtime();
  (void)runtime;
}

void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz target: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::initialise();
  return 0;
}
