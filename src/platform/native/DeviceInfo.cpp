#include "platform/native/DeviceInfo.h"

namespace platform {

namespace {
DeviceInfo::BackButtonObserver& observer() {
  static DeviceInfo::BackButtonObserver o;
  return o;
}
}  // namespace

void DeviceInfo::setBackButtonHandling(bool on) {
  if (!isSupported() || !profile_.backKey) return;
  if (backButtonHandling_ == on) return;
  backButtonHandling_ = on;
  if (observer()) observer()(on);
}

void DeviceInfo::setBackButtonObserver(BackButtonObserver o) {
  observer() = std::move(o);
}

}  // namespace platform
