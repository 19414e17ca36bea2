#include "support/PerCaseStates.h"

// This folder's code keeps no state of the platform's layers: its cases run as they are.
int main(int argc, char** argv) {
  return testsupport::PerCaseStates<>::run(argc, argv);
}
