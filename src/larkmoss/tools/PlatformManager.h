#pragma once

#include "larkmoss/tools/Singleton.h"

namespace larkmoss::tools {

// Which platform and which store build this is, decided once from what the runtime reports:
// the operating system's name, the manufacturer text and the package's Android section.
class PlatformManager : public Singleton<PlatformManager> {
 public:
  bool isDesktopOS() const { return _isDesktop; }
  bool isiOS() const { return _isIOS; }
  bool isAndroid() const { return _isAndroid; }
  bool isAmazon() const { return _isAmazon; }
  // Asked afresh on each call, through the device information service when there is one.
  bool hasNotch() const;

 private:
  friend class Singleton<PlatformManager>;
  PlatformManager();
  bool _isDesktop = false;
  bool _isIOS = false;
  bool _isAndroid = false;
  bool _isAmazon = false;
};

}  // namespace larkmoss::tools
