#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace platform {

// A folder held by one process at a time: a kernel lock (flock) on a file in the folder, taken
// without waiting. The kernel lets it go when the process ends, however it ends, so a crash or
// a kill never leaves the folder locked.
class FolderLock {
 public:
  static constexpr const char* LOCK_FILE = ".lock";

  enum class Status { Held, InUse, Failed };

  // Creates the folder when missing. Held: the returned lock is this process's until it is
  // dropped. InUse: another process holds it (`holder` is its process id when it wrote one,
  // else 0). Failed: the lock file cannot be made (`error` says why).
  static std::unique_ptr<FolderLock> acquire(const std::string& folder, Status& status,
                                             pid_t& holder, std::string& error);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : _fd(fd) {}
  int _fd;
};

}  // namespace platform
