#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Named records, each a JSON object in "<name>.json" in one folder. A save replaces the file
// crash-safely: after a crash at any moment the record holds either the old or the new content.
// Synchronous: each save is on the device when it returns (RecordWriter makes them on a thread
// of its own).
class RecordStore {
 public:
  // Same contract as ::write(2); replaceable so tests can stage short writes and full disks.
  using WriteFunction = std::function<ssize_t(int fd, const void* data, size_t size)>;

  // Creates the folder when missing and removes temporary files left by an interrupted save.
  explicit RecordStore(std::string folder);

  const std::string& folder() const { return _folder; }
  // Record names are plain file names: letters, digits, '-', '_' and '.', not starting with '.'.
  static bool validName(const std::string& name);
  std::string recordPath(const std::string& name) const;

  // Records larger than this are neither read nor written.
  static constexpr uint64_t MAX_RECORD_BYTES = uint64_t(64) << 20;

  struct Reading {
    nlohmann::json record = nlohmann::json::object();
    // False when a record exists but could not be read (permissions, a FIFO or a folder in its
    // place, too large, an I/O error): its content is unknown, so it is left where it is and
    // this store never writes over it.
    bool readable = true;
    std::string problem;  // why, when not readable
    // True when the file was not a sound record: damaged, or a link to another file. It is
    // kept aside as `damagedCopy` ("<name>.json.damaged-<n>") and `record` holds what could
    // still be read of it (RecordRepair); the next write stores that as a file of its own.
    bool salvaged = false;
    std::string damagedCopy;
  };

  // The stored object; an empty object when there is none or it cannot be read. A file that
  // does not hold a JSON object, or is a link, is kept aside and salvaged (see Reading).
  nlohmann::json read(const std::string& name) { return readRecord(name).record; }
  Reading readRecord(const std::string& name);
  // How long a write waits: until the record is on the disk, or only until it has replaced the
  // old one (a crash soon after may then bring the old one back, never a half-written one).
  enum class Durability { Synced, Relaxed };
  // False, with the previous record left as it was, when the record could not be stored; also
  // when the record in place cannot be read, or this store could not read it before.
  bool write(const std::string& name, const nlohmann::json& record,
             Durability durability = Durability::Synced);
  // Why the last write failed.
  const std::string& lastError() const { return _lastError; }

  void setWriteFunction(WriteFunction write);

 private:
  bool writeAll(int fd, const std::string& text);
  void removeStaleTemporaries();
  // The name it now has; empty when it could not be moved.
  std::string keepAside(const std::string& path);
  bool syncFolder();

  bool fail(const std::string& why);

  std::string _folder;
  WriteFunction _write;
  std::set<std::string> _unreadable;
  std::string _lastError;
};

}  // namespace platform
