/*
 * Finds the running program's folder and, starting from a program folder, the one that holds a
 * given data entry. Nothing is cached, and file system errors lead to a fallback folder.
 */
#include "platform/base/InstalledData.h"

#include <filesystem>
#include <system_error>

#include "platform/base/ProgramInfo.h"

namespace platform {

std::string InstalledData::executableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path().string();
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string InstalledData::folderHolding(const std::string& programFolder,
                                         const std::string& entry) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(fs::path(programFolder) / entry, ec)) return programFolder;
  // Resolves ".." by text alone, without touching the disk; a trailing slash may remain, which the
  // loop below strips.
  fs::path installed = (fs::path(programFolder) / ProgramInfo::DATA_FROM_PROGRAMS).lexically_normal();
  if (fs::exists(installed / entry, ec)) {
    std::string folder = installed.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return programFolder;
}

}  // namespace platform
