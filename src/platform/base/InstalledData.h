#pragma once

#include <string>

namespace platform {

// Where a program finds the data it ships with: beside the executable in a build folder, or in
// the data folder of the prefix it is installed in (share/soltarin beside bin/), found from the
// executable's own place so that an installed tree still works once moved.
class InstalledData {
 public:
  // The folder of the running executable (from /proc/self/exe), or the working folder.
  static std::string executableFolder();
  // The folder that holds `entry` (a file or folder name such as "Assets"): `programFolder`
  // itself when the entry is there, else the installed data folder when the entry is there,
  // else `programFolder`.
  static std::string folderHolding(const std::string& programFolder, const std::string& entry);
};

}  // namespace platform
