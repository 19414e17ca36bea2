/*
 * Opens a path, checks that it is a regular file within a size limit, and reads it whole into a
 * string. read() builds on open() but counts the bytes itself, since the file may change size
 * after the check. Failures close the descriptor and leave a status with a readable text.
 */
#include "platform/base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

}  // namespace

RegularFile::Status RegularFile::open(const std::string& path, uint64_t maxBytes, int& fd,
                                      uint64_t& size, std::string& error) {
  fd = -1;
  size = 0;
  // O_NONBLOCK: opening a FIFO with no writer would wait for one; it changes nothing for a
  // regular file.
  int d = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (d < 0) {
    // Saved first, because building the message may change errno.
    int e = errno;
    error = "cannot open " + path + ": " + errnoText(e);
    return e == ENOENT || e == ENOTDIR ? Status::Absent : Status::Unreadable;
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(d, &info) != 0) {
    error = "cannot read " + path + ": " + errnoText(errno);
    ::close(d);
    return Status::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": " + kindOf(info.st_mode);
    ::close(d);
    return Status::NotRegular;
  }
  const uint64_t bytes = info.st_size > 0 ? uint64_t(info.st_size) : 0;
  if (bytes > maxBytes) {
    error = "cannot read " + path + ": " + std::to_string(bytes) + " bytes, more than " +
            std::to_string(maxBytes);
    ::close(d);
    return Status::TooLarge;
  }
  // Set only once every check has passed; on failure the caller sees -1 and has nothing to close.
  fd = d;
  size = bytes;
  return Status::Ok;
}

RegularFile::Status RegularFile::read(const std::string& path, uint64_t maxBytes, std::string& out,
                                      std::string& error) {
  out.clear();
  int fd;
  uint64_t size;
  Status status = open(path, maxBytes, fd, size, error);
  if (status != Status::Ok) return status;
  // One spare byte, so the read that finds the end needs no growth.
  out.resize(size_t(size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got > maxBytes) {
        ::close(fd);
        out.clear();
        error = "cannot read " + path + ": it grows past " + std::to_string(maxBytes) + " bytes";
        return Status::TooLarge;
      }
      // Grows by half plus 4096 but never past one byte over the limit, enough to prove the file
      // too large. With a limit of 10000 and a size of 100, the buffer goes 101, 4247, 10001.
      out.resize(std::min<uint64_t>(maxBytes + 1, out.size() + (out.size() >> 1) + 4096));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      out.clear();
      error = "cannot read " + path + ": " + errnoText(e);
      return Status::Unreadable;
    }
    // At least one byte was asked for, so 0 can only mean the end of the file.
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    out.clear();
    error = "cannot read " + path + ": it grows past " + std::to_string(maxBytes) + " bytes";
    return Status::TooLarge;
  }
  // Cuts the unused tail, also when the file shrank; an empty file gives an empty string and Ok.
  out.resize(got);
  return Status::Ok;
}

}  // namespace platform
