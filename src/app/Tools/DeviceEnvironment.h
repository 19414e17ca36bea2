#pragma once

#include <optional>
#include <string>

#include "app/Tools/ApplicationEnvironment.h"

namespace app {

// The environment of a real run: the device profile, the probed native services and the host's
// window.
class DeviceEnvironment : public ApplicationEnvironment {
 public:
  std::string versionNumber() const override;
  std::string packageId() const override;
  std::string systemLocale() const override;
  bool isDesktopOS() const override;
  bool hasNotch() const override;
  int windowWidth() const override;
  int windowHeight() const override;
  void initNativeServices() override;
  bool shareServiceSupported() const override;
};

}  // namespace app
