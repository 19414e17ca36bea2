#pragma once

#include <string>

#include "larkmoss/tools/Singleton.h"

namespace platform {
class Stage;
}

namespace larkmoss::tools {

// Probes the optional native services once at start-up and keeps one flag per service; the
// rest of the application tests the flags and never probes a service itself.
class NativeServicesManager : public Singleton<NativeServicesManager> {
 public:
  static constexpr const char* DIALOG_THEME = "device:default:light";

  // Probes in order; a probe that fails leaves its flag as it was. `pStage` is the surface on
  // which desktop dialogs are drawn.
  void initNativeServices(platform::Stage* pStage);

  bool applicationServiceSupported = false;
  bool applicationRaterSupported = false;
  bool dialogServiceSupported = false;
  bool shareServiceSupported = false;

  // What the probes set up for the dialog service: its theme and the stage it draws on.
  std::string dialogTheme;
  platform::Stage* dialogStage = nullptr;
  bool backButtonHandling = false;

 private:
  friend class Singleton<NativeServicesManager>;
  NativeServicesManager() = default;
};

}  // namespace larkmoss::tools
