#pragma once

#include <optional>
#include <string>

#include "app/Tools/ApplicationEnvironment.h"

namespace app {

// The environment of a real run: the device profile, the probed native services and the host's
// window.
class DeviceEnvironment : public ApplicationEnvironment {
 public:
  // `pWindowless`: a run without a window, whose problems go to the error output.
  explicit DeviceEnvironment(bool pWindowless = false) : _windowless(pWindowless) {}

  std::string versionNumber() const override;
  std::string packageId() const override;
  std::string systemLocale() const override;
  int windowWidth() const override;
  int windowHeight() const override;
  void initNativeServices() override;
  void reportProblem(const std::string& pTitle, const std::string& pText) override;

 private:
  bool _windowless;
};

}  // namespace app
