#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Opens and reads files that come from outside the program. Only a regular file of bounded size
// is read: a FIFO, a device or a folder in its place is refused at once instead of blocking the
// reader or feeding it without end.
class RegularFile {
 public:
  enum class Status {
    Ok,
    Absent,      // nothing at the path, or a folder on the way is no folder
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,
    Unreadable,  // permissions, I/O errors...
  };

  // Larger than any asset, record or script of the application.
  static constexpr uint64_t DEFAULT_MAX_BYTES = uint64_t(64) << 20;

  // Opens `path` read-only without blocking and checks what it is. On Ok, `fd` is open (the
  // caller closes it) and `size` is the size the file has now.
  static Status open(const std::string& path, uint64_t maxBytes, int& fd, uint64_t& size,
                     std::string& error);
  // The whole file into `out`; a file that grows past `maxBytes` while it is read is TooLarge.
  static Status read(const std::string& path, uint64_t maxBytes, std::string& out,
                     std::string& error);
  static Status read(const std::string& path, std::string& out, std::string& error) {
    return read(path, DEFAULT_MAX_BYTES, out, error);
  }
};

}  // namespace platform
