#pragma once

#include <functional>

#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/native/DeviceProfile.h"

namespace testsupport {

// Changes the device in the middle of a case, as another device would report it: the profile
// is changed and the run's device facts are read again from it.
inline void tweakDevice(const std::function<void(platform::DeviceProfile&)>& pTweak) {
  platform::DeviceProfile profile = platform::DeviceProfile::current();
  pTweak(profile);
  platform::DeviceProfile::setCurrent(profile);
  larkmoss::tools::ServiceOwner::current().drop<larkmoss::tools::PlatformManager>();
}

// A share sheet that says sharing does not work here.
inline void withoutShareService() {
  tweakDevice([](platform::DeviceProfile& p) { p.services.shareWorks = false; });
}

}  // namespace testsupport
