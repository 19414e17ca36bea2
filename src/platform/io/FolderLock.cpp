#include "platform/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

std::unique_ptr<FolderLock> FolderLock::acquire(const std::string& folder, Status& status,
                                                pid_t& holder, std::string& error) {
  holder = 0;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + "/" + LOCK_FILE;
  // Close-on-exec: a program started from here (a browser, a mailer) must not keep the folder.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    status = Status::Failed;
    error = "cannot lock " + folder + ": " + std::generic_category().message(errno);
    return nullptr;
  }
  int result;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int cause = errno;
    if (cause == EWOULDBLOCK) {
      char text[24] = {};
      ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      if (n > 0) holder = pid_t(std::strtol(text, nullptr, 10));
      if (holder < 0) holder = 0;
      status = Status::InUse;
    } else {
      status = Status::Failed;
      error = "cannot lock " + folder + ": " + std::generic_category().message(cause);
    }
    ::close(fd);
    return nullptr;
  }
  // Only for the message of a refused start: the lock, not this number, is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  status = Status::Held;
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
  ::close(_fd);
}

}  // namespace platform
