#pragma once

#include <string>

#include "larkmoss/tools/Singleton.h"

namespace platform {
class Stage;
}

namespace larkmoss::tools {

// Probes the optional native services once at start-up; the rest of the application asks it
// and never probes a service itself. What a service offers comes from the run's device facts
// (PlatformManager); before the probe every service counts as absent.
class NativeServicesManager : public Singleton<NativeServicesManager> {
 public:
  static constexpr const char* DIALOG_THEME = "device:default:light";

  // `pStage` is the surface on which desktop dialogs are drawn.
  void initNativeServices(platform::Stage* pStage);

  bool applicationServiceSupported() const;
  bool applicationRaterSupported() const;
  // A desktop always has dialogs: they are drawn on its stage.
  bool dialogServiceSupported() const;
  bool shareServiceSupported() const;

  // What the probe set up for the dialog service: its theme and the stage it draws on.
  const std::string& dialogTheme() const { return _dialogTheme; }
  platform::Stage* dialogStage() const { return _dialogStage; }
  bool backButtonHandling() const { return _backButtonHandling; }

 private:
  friend class Singleton<NativeServicesManager>;
  NativeServicesManager() = default;

  bool _probed = false;
  std::string _dialogTheme;
  platform::Stage* _dialogStage = nullptr;
  bool _backButtonHandling = false;
};

}  // namespace larkmoss::tools
