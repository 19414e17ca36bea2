#include "platform/io/RecordStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/StringHelpers.h"

namespace platform {

namespace {

constexpr const char* kTemporarySuffix = ".json.tmp";
constexpr int kMaxDamagedCopies = 10000;

}  // namespace

RecordStore::RecordStore(std::string folder)
    : _folder(std::move(folder)),
      _write([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }) {
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  removeStaleTemporaries();
}

bool RecordStore::validName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
  return true;
}

std::string RecordStore::recordPath(const std::string& name) const {
  return _folder + "/" + name + ".json";
}

void RecordStore::setWriteFunction(WriteFunction write) {
  _write = std::move(write);
}

nlohmann::json RecordStore::read(const std::string& name) {
  if (!validName(name)) return nlohmann::json::object();
  const std::string path = recordPath(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nlohmann::json::object();
  std::string text;
  char chunk[16384];
  bool readError = false;
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      readError = true;
      break;
    }
    if (n == 0) break;
    text.append(chunk, size_t(n));
  }
  ::close(fd);
  // An I/O error says nothing about the content: leave the file where it is.
  if (readError) return nlohmann::json::object();
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) {
    keepAside(path);
    return nlohmann::json::object();
  }
  return record;
}

bool RecordStore::write(const std::string& name, const nlohmann::json& record) {
  if (!validName(name) || !record.is_object()) return false;
  // Text typed by the user may hold broken UTF-8; store it rather than throw.
  const std::string text =
      record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::string path = recordPath(name);
  const std::string temporary = _folder + "/" + name + kTemporarySuffix;

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is.
  return syncFolder();
}

bool RecordStore::writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = _write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

void RecordStore::removeStaleTemporaries() {
  DIR* dir = ::opendir(_folder.c_str());
  if (!dir) return;
  bool removed = false;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (!StringHelpers::endsWith(name, kTemporarySuffix)) continue;
    // unlinkat without AT_REMOVEDIR leaves directories alone.
    if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) removed = true;
  }
  ::closedir(dir);
  if (removed) syncFolder();
}

void RecordStore::keepAside(const std::string& path) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::string target = path + ".damaged-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      syncFolder();
      return;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return;
    // No RENAME_NOREPLACE on this file system: link refuses to overwrite as well.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      syncFolder();
      return;
    }
    if (errno != EEXIST) return;
  }
}

bool RecordStore::syncFolder() {
  int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

}  // namespace platform
