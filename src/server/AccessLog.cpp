/*
 * Appends log lines to a file or standard output, one mutex covering both writes and the switch
 * between files.
 */
#include "server/AccessLog.h"

#include <cerrno>
#include <cstring>

namespace server {

AccessLog::~AccessLog() {
  if (_file) std::fclose(_file);
}

bool AccessLog::open(const std::string& path, std::string* error) {
  FILE* file = nullptr;
  if (!path.empty()) {
    // Opened before the old file is closed, so a failure returns early with logging still going
    // where it went.
    file = std::fopen(path.c_str(), "ae");
    if (!file) {
      if (error) *error = "cannot open the access log " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(_mutex);
  if (_file) std::fclose(_file);
  _file = file;
  _path = path;
  return true;
}

void AccessLog::write(const std::string& line) {
  std::lock_guard<std::mutex> lock(_mutex);
  FILE* out = _file ? _file : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace server
