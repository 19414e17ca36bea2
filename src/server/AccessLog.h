#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace server {

// Where the access log goes: the standard output, or a file appended to and reopened on demand
// (after logrotate moved it). Thread-safe; a line is written whole.
class AccessLog {
 public:
  AccessLog() = default;
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // "" for the standard output. False, and the log unchanged, when the file cannot be opened.
  bool open(const std::string& path, std::string* error);
  bool reopen(std::string* error) { return open(_path, error); }
  void write(const std::string& line);

 private:
  std::mutex _mutex;
  std::string _path;
  FILE* _file = nullptr;  // null: the standard output
};

}  // namespace server
