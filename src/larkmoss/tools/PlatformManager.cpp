/*
 * Takes the device facts from the current profile once, at construction.
 */
#include "larkmoss/tools/PlatformManager.h"

#include "platform/native/DeviceProfile.h"

namespace larkmoss::tools {

PlatformManager::PlatformManager() : _facts(DeviceFacts::of(platform::DeviceProfile::current())) {}

}  // namespace larkmoss::tools
