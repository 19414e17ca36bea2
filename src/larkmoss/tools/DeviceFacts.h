#pragma once

#include "platform/native/DeviceProfile.h"

namespace larkmoss::tools {

// Which device a run plays and which native services it offers, read once from its profile:
// the operating system's name, the manufacturer text, the package's Android section and the
// services the profile switches on. Every "which device am I" question is answered from one
// of these, so two parts of a run can never disagree.
struct DeviceFacts {
  bool desktop = false;
  bool iOS = false;
  bool android = false;  // the Google Play build
  bool amazon = false;   // the Amazon store build
  // A cut-out that takes part of the view, as the information service reports it (none
  // without the service).
  bool notch = false;

  bool applicationService = false;  // device and application information
  bool rater = false;
  bool dialogs = false;
  bool shareSheet = false;  // the share sheet exists and says sharing works here

  static DeviceFacts of(const platform::DeviceProfile& pDevice);
};

}  // namespace larkmoss::tools
