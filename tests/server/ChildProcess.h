#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A program the test starts, with its standard output collected line by line. Every wait is
// bounded; a program still running when the object goes is killed.
class ChildProcess {
 public:
  // `environment` entries ("NAME=value") are added to the test's own environment. With
  // `errorLog` the standard error goes to that file.
  ChildProcess(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, const std::string& errorLog = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return _pid > 0; }
  pid_t pid() const { return _pid; }
  // The first line of output that starts with `prefix`, once it has come.
  std::optional<std::string> waitForLine(const std::string& prefix,
                                         std::chrono::milliseconds limit);
  // The first line of output that holds `text`, once it has come.
  std::optional<std::string> waitForText(const std::string& text, std::chrono::milliseconds limit);
  // Lines so far.
  std::vector<std::string> lines();
  // Sends SIGTERM.
  void terminate();
  // The exit code once the program has ended (-signal for a signal) and its output is all
  // read, or nothing in time.
  std::optional<int> wait(std::chrono::milliseconds limit);

 private:
  void readOutput(int fd);

  pid_t _pid = -1;
  std::optional<int> _status;
  std::thread _reader;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::string> _lines;
  bool _closed = false;
};
