/*
 * Stores messages as files in a folder and clears away what interrupted writes left there.
 * deliver() writes under a name that starts with a dot and ends in ".part"; removeLeftovers()
 * recognises that form and reads the process id back out of it, so the two must change together.
 * Calls to deliver() share only the folder and an atomic counter, so several threads may run it at
 * once.
 */
#include "server/OutboxDelivery.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace server {

OutboxDelivery::OutboxDelivery(std::string folder) : _folder(std::move(folder)) {}

size_t OutboxDelivery::removeLeftovers(const std::string& folder) {
  size_t removed = 0;
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Six characters are the least that hold both the dot and ".part"; the length test also keeps
    // the substr() start from wrapping.
    if (name.size() < 6 || name.front() != '.' || name.substr(name.size() - 5) != ".part")
      continue;
    // .TIME-PID-N.eml.part: another instance sharing the folder may be writing it right now.
    long pid = 0;
    // For ".1700-42-3.eml.part" strtol starts after the first dash and stops at the second, giving
    // 42. Without a dash the id stays 0, which counts as not running.
    if (size_t dash = name.find('-'); dash != std::string::npos)
      pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
    std::error_code timeError;
    auto written = std::filesystem::last_write_time(it->path(), timeError);
    const bool old = timeError || now - written > std::chrono::hours(1);
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does, under
    // another user. This process's own id counts as not running, so call this before its first
    // deliver().
    const bool running = pid > 0 && pid != getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    if (!old && running) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

bool OutboxDelivery::deliver(const std::string& fromAddress, const std::string& to,
                             const std::string& message, const MailHandover&,
                             std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  // Sorted by time of arrival; the process id and a counter keep instances sharing a folder
  // apart.
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // The longest name takes 20 + 11 + 10 characters for the numbers, two dashes, ".eml" and the
  // terminator: 48.
  char name[96];
  std::snprintf(
      name, sizeof name, "%lld-%d-%u.eml",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
      int(getpid()), _counter.fetch_add(1));
  const std::string finalPath = _folder + "/" + name;
  const std::string partPath = _folder + "/." + name + ".part";
  // O_EXCL refuses a name that already exists, so two writers can never share one file.
  int fd = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot create the outbox file");
  size_t written = 0;
  while (written < message.size()) {
    // write() may take only part of the text, so each round goes on from `written`.
    ssize_t n = ::write(fd, message.data() + written, message.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(partPath.c_str());
      return fail("cannot write the outbox file");
    }
    written += size_t(n);
  }
  // Flushed before the rename, so that the final name does not appear ahead of the contents on
  // disk.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(partPath.c_str());
    return fail("cannot flush the outbox file");
  }
  ::close(fd);
  if (::rename(partPath.c_str(), finalPath.c_str()) != 0) {
    ::unlink(partPath.c_str());
    return fail("cannot name the outbox file");
  }
  return true;
}

}  // namespace server
