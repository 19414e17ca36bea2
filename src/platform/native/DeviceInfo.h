#pragma once

#include <functional>

#include "platform/native/DeviceProfile.h"

namespace platform {

// The device and application information service: what the display's cut-out does to the
// application's view, and whether the application handles the Back key itself.
class DeviceInfo {
 public:
  // Told when the Back key handling changes (the host stops ending the program on an
  // unprevented Back key while the application handles it).
  using BackButtonObserver = std::function<void(bool handled)>;

  explicit DeviceInfo(const DeviceProfile& profile = DeviceProfile::current())
      : _profile(profile) {}

  bool isSupported() const { return _profile.services.deviceInfo; }
  // Whether a notch cuts into the application's view; false without the service.
  bool displayCutoutAffectsView() const { return isSupported() && _profile.notch; }

  // Only a device with a Back key takes the setting.
  void setBackButtonHandling(bool on);
  bool backButtonHandling() const { return _backButtonHandling; }
  static void setBackButtonObserver(BackButtonObserver observer);

 private:
  DeviceProfile _profile;
  bool _backButtonHandling = false;
};

}  // namespace platform
