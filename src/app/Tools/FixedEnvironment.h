#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Tools/ApplicationEnvironment.h"
#include "platform/base/ProgramInfo.h"

namespace app {

// An environment of plain values: the default until the launcher installs the device's, and
// what tests set up.
class FixedEnvironment : public ApplicationEnvironment {
 public:
  std::string version = platform::ProgramInfo::VERSION;
  std::string id = "com.larkmoss.soltarin";
  std::string locale = "en";
  int outerWindowWidth = 0;
  int outerWindowHeight = 0;
  int nativeServicesProbes = 0;
  // Title and text of each problem reported.
  std::vector<std::pair<std::string, std::string>> problems;

  std::string versionNumber() const override { return version; }
  std::string packageId() const override { return id; }
  std::string systemLocale() const override { return locale; }
  int windowWidth() const override { return outerWindowWidth; }
  int windowHeight() const override { return outerWindowHeight; }
  void initNativeServices() override { ++nativeServicesProbes; }
  void reportProblem(const std::string& pTitle, const std::string& pText) override {
    problems.emplace_back(pTitle, pText);
  }
};

}  // namespace app
