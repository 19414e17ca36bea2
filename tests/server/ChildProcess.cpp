/*
 * Starts a program with its standard output on a pipe and gathers that output into lines on a
 * reader thread while the test thread waits, signals or collects the exit status. The mutex guards
 * the lines and the closed flag, and the condition variable announces changes to them. The process
 * id and status are used without the lock, as the reader does not touch them.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::string& errorLog) {
  int out[2];
  // Close-on-exec keeps other children from inheriting the write end, which would hold the pipe
  // open after this program ends. The dup2 copy on standard output loses the flag and survives the
  // exec.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devnull >= 0) posix_spawn_file_actions_adddup2(&actions, devnull, STDIN_FILENO);
  if (!errorLog.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  for (const auto& e : environment) envText.push_back(e);
  // Pointers are taken only once envText is complete: a growing vector moves its strings, and
  // short ones hold their text inside themselves.
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (devnull >= 0) close(devnull);
  // While the parent held a write end, the reader would never see end of file.
  close(out[1]);
  if (_pid <= 0) {
    close(out[0]);
    return;
  }
  _reader = std::thread([this, fd = out[0]] { readOutput(fd); });
}

// A collected process id may already belong to another process, so only an uncollected one is
// killed. The join comes last because the reader uses the members.
ChildProcess::~ChildProcess() {
  if (_pid > 0 && !_status) {
    kill(_pid, SIGKILL);
    wait(std::chrono::seconds(10));
  }
  if (_reader.joinable()) _reader.join();
}

void ChildProcess::readOutput(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    size_t end;
    // A read can end anywhere: "ab\ncd" then "e\n" gives "ab" and "cde".
    while ((end = pending.find('\n')) != std::string::npos) {
      std::lock_guard<std::mutex> lock(_mutex);
      _lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
      _changed.notify_all();
    }
  }
  close(fd);
  std::lock_guard<std::mutex> lock(_mutex);
  // A last line without a newline is added before the flag is set, under one lock, so whoever sees
  // the flag has every line.
  if (!pending.empty()) _lines.push_back(pending);
  _closed = true;
  _changed.notify_all();
}

std::optional<std::string> ChildProcess::waitForLine(const std::string& prefix,
                                                     std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(_mutex);
  std::optional<std::string> found;
  // Lines that came before the call count too. Closed output ends the wait early with nothing
  // found.
  _changed.wait_for(lock, limit, [&] {
    for (const auto& line : _lines)
      if (line.rfind(prefix, 0) == 0) {
        found = line;
        return true;
      }
    return _closed;
  });
  return found;
}

std::optional<std::string> ChildProcess::waitForText(const std::string& text,
                                                     std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(_mutex);
  std::optional<std::string> found;
  _changed.wait_for(lock, limit, [&] {
    for (const auto& line : _lines)
      if (line.find(text) != std::string::npos) {
        found = line;
        return true;
      }
    return _closed;
  });
  return found;
}

std::vector<std::string> ChildProcess::lines() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lines;
}

void ChildProcess::terminate() {
  if (_pid > 0 && !_status) kill(_pid, SIGTERM);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
  if (_status || _pid <= 0) return _status;
  // The output closes when the program ends (or hands it on); the status follows at once.
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // Polls without blocking, at least once even with a zero limit. Exit code 3 gives 3, death by
    // SIGKILL gives -9.
    pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == _pid) {
      _status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      // What it wrote last may still be in the pipe: take it before saying it has ended.
      std::unique_lock<std::mutex> lock(_mutex);
      // A descendant may keep the pipe open, so this too stops at the deadline; the status is
      // returned either way.
      _changed.wait_until(lock, deadline, [&] { return _closed; });
      return _status;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::unique_lock<std::mutex> lock(_mutex);
    // Nothing signals the exit itself, hence the short sleep between polls; new output only cuts
    // it short.
    _changed.wait_for(lock, std::chrono::milliseconds(20));
  }
}
