#include "platform/host/Runtime.h"
#include "support/PerCaseStates.h"

// The main of the test programs that link the whole platform: each case gets a runtime of its
// own, as the program makes one at start.
int main(int argc, char** argv) {
  return testsupport::PerCaseStates<platform::Runtime>::run(argc, argv);
}
