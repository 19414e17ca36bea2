#pragma once

#include <memory>

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/FixedEnvironment.h"
#include "app/Tools/ServicesSetup.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "support/FreshRuntime.h"

namespace testsupport {

// A fresh runtime and a fresh application on it, as a run starts: the built-in settings, a
// fixed environment and no service made yet. The services go first, then the host and its
// runtime.
class FreshApp : public FreshRuntime {
 public:
  FreshApp() {
    app::Settings::resetToDefaults();
    app::ApplicationManager::setEnvironment(std::make_shared<app::FixedEnvironment>());
    app::ServicesSetup::install();
  }

  larkmoss::tools::ServiceOwner services;
};

}  // namespace testsupport
