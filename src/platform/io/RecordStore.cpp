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
#include "platform/io/RecordRepair.h"
#include "platform/base/RegularFile.h"

namespace platform {

namespace {

// A record named "a.json.tmp" is stored as "a.json.tmp.json", so the sweep for this suffix does
// not match it.
constexpr const char* kTemporarySuffix = ".json.tmp";
constexpr int kMaxDamagedCopies = 10000;

}  // namespace

RecordStore::RecordStore(std::string folder)
    : _folder(std::move(folder)),
      _write([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }) {
  // An error here is not reported; if the folder is missing, the first write fails and says so.
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  removeStaleTemporaries();
}

bool RecordStore::validName(const std::string& name) {
  // The length leaves room for suffixes within the usual 255-byte file name: 200 plus
  // ".json.damaged-10000" is 219. Refusing a leading dot rules out "..", and the loop below rules
  // out "/", so a name stays inside the folder.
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

RecordStore::Reading RecordStore::readRecord(const std::string& name) {
  Reading reading;
  if (!validName(name)) return reading;
  const std::string path = recordPath(name);
  struct stat link {};
  // A link may lead anywhere and a save would replace it by a file: what it holds is taken and
  // stored here as a record of its own.
  const bool linked = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  std::string text, error;
  switch (RegularFile::read(path, MAX_RECORD_BYTES, text, error)) {
    case RegularFile::Status::Ok:
      break;
    case RegularFile::Status::Absent:
      if (!linked) return reading;
      text.clear();
      break;
    default:
      // Whatever is there may be the only copy of the user's data: leave it alone.
      reading.readable = false;
      reading.problem = error;
      _unreadable.insert(name);
      return reading;
  }
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!linked && !record.is_discarded() && record.is_object()) {
    _unreadable.erase(name);
    reading.record = std::move(record);
    return reading;
  }
  reading.damagedCopy = keepAside(path);
  if (reading.damagedCopy.empty()) {
    // Left in place, it would be saved over: the run keeps its changes in memory instead.
    reading.readable = false;
    reading.problem = "cannot move " + path + " aside: " + std::generic_category().message(errno);
    _unreadable.insert(name);
    return reading;
  }
  _unreadable.erase(name);
  reading.salvaged = true;
  reading.problem = linked ? path + " was a link to another file" : path + " was damaged";
  reading.record = !record.is_discarded() && record.is_object() ? std::move(record)
                                                                : RecordRepair::recover(text);
  return reading;
}

bool RecordStore::fail(const std::string& why) {
  _lastError = why;
  return false;
}

bool RecordStore::write(const std::string& name, const nlohmann::json& record,
                        Durability durability) {
  const bool synced = durability == Durability::Synced;
  if (!validName(name)) return fail("not a record name: " + name);
  if (!record.is_object()) return fail("a record is an object");
  const std::string path = recordPath(name);
  // What this run could not read holds entries it does not have, even once it can be read.
  if (_unreadable.count(name)) return fail(path + " could not be read, so it is not replaced");
  {
    // Opened only to learn what is in place; Absent is fine, as it is for a first save.
    int fd;
    uint64_t size;
    std::string error;
    RegularFile::Status status = RegularFile::open(path, MAX_RECORD_BYTES, fd, size, error);
    if (status == RegularFile::Status::Ok) ::close(fd);
    if (status != RegularFile::Status::Ok && status != RegularFile::Status::Absent)
      return fail(error + ", so it is not replaced");
  }
  // Text typed by the user may hold broken UTF-8; store it rather than throw.
  const std::string text =
      record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The same limit as for reading, so a stored record is not too large to be read back. The
  // newline counts.
  if (text.size() > MAX_RECORD_BYTES) return fail(path + ": the record is too large");
  const std::string temporary = _folder + "/" + name + kTemporarySuffix;

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return fail("cannot write in " + _folder + ": " + std::generic_category().message(errno));
  // The content must be on the disk before the rename; otherwise a crash could leave the new name
  // on a file whose data never arrived.
  bool ok = writeAll(fd, text) && (!synced || ::fsync(fd) == 0);
  // Saved now, because close() may overwrite errno.
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail("cannot write " + path + ": " + std::generic_category().message(error));
  }
  // The rename itself is durable only once the folder is.
  if (synced && !syncFolder())
    return fail("cannot write " + path + ": " + std::generic_category().message(errno));
  _lastError.clear();
  return true;
}

bool RecordStore::writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A short write goes on where it stopped: if 4 of 10 bytes were taken, the next call starts at
    // offset 4 with 6 to go.
    ssize_t n = _write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Trying again after zero bytes could loop forever. errno is set because write() builds its
    // message from it.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Runs from the constructor, before this store has a temporary of its own that could be removed.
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

std::string RecordStore::keepAside(const std::string& path) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::string target = path + ".damaged-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      syncFolder();
      return target;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return "";
    // No RENAME_NOREPLACE on this file system: link refuses to overwrite as well.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      syncFolder();
      return target;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

bool RecordStore::syncFolder() {
  int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  bool ok = ::fsync(dir) == 0;
  ::close(dir);
  return ok;
}

}  // namespace platform
