#pragma once

#include "larkmoss/tools/DeviceFacts.h"
#include "larkmoss/tools/Singleton.h"

namespace larkmoss::tools {

// Which platform and which store build this run is: the device facts of the profile current
// when it is made, for the rest of the run.
class PlatformManager : public Singleton<PlatformManager> {
 public:
  bool isDesktopOS() const { return _facts.desktop; }
  bool isiOS() const { return _facts.iOS; }
  bool isAndroid() const { return _facts.android; }
  bool isAmazon() const { return _facts.amazon; }
  bool hasNotch() const { return _facts.notch; }
  const DeviceFacts& facts() const { return _facts; }

 private:
  friend class Singleton<PlatformManager>;
  PlatformManager();
  DeviceFacts _facts;
};

}  // namespace larkmoss::tools
