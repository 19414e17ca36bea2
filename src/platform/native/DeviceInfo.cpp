/*
 * Stores each object's Back key choice and reports real changes to a single observer, which lives
 * in NativeState and so is shared by the DeviceInfo objects of that state.
 */
#include "platform/native/DeviceInfo.h"

#include "platform/native/NativeState.h"

namespace platform {

namespace {
DeviceInfo::BackButtonObserver& observer() {
  return NativeState::current().backButtonObserver;
}
}  // namespace

void DeviceInfo::setBackButtonHandling(bool on) {
  if (!isSupported() || !_profile.backKey) return;
  if (_backButtonHandling == on) return;
  _backButtonHandling = on;
  if (observer()) observer()(on);
}

void DeviceInfo::setBackButtonObserver(BackButtonObserver o) {
  observer() = std::move(o);
}

}  // namespace platform
