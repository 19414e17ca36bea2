/*
 * Copies the first listed profile, so that list must not be empty.
 */
#include "platform/native/NativeState.h"

namespace platform {

NativeState::NativeState() : profile(*DeviceProfile::byName(DeviceProfile::names().front())) {}

}  // namespace platform
