#include "platform/anim/AnimState.h"
#include "platform/events/EventsState.h"
#include "support/PerCaseStates.h"

// Each case stands on fresh states of the layers this program links, as a runtime makes them.
int main(int argc, char** argv) {
  return testsupport::PerCaseStates<platform::EventsState, platform::AnimState>::run(argc, argv);
}
