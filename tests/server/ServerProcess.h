#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

// The soltarin-server executable of this build, started by the test on a free port of
// 127.0.0.1 with the given extra options.
class ServerProcess {
 public:
  // `maxDescriptors` > 0 starts it under `ulimit -n` of that many.
  ServerProcess(const std::string& root, const std::string& outbox,
                const std::vector<std::string>& options = {}, int maxDescriptors = 0);

  bool ready() const { return _port > 0; }
  int port() const { return _port; }
  std::string url(const std::string& path) const;
  ChildProcess& process() { return *_process; }
  void signal(int number);
  // SIGTERM, then the exit code (nothing when it did not stop in time).
  std::optional<int> stop();

 private:
  std::unique_ptr<ChildProcess> _process;
  int _port = 0;
};

// The first Python 3 of the system's packages (its aiosmtpd is the Debian package's).
std::string systemPython();
// A TCP port of 127.0.0.1 that was free a moment ago.
int freePort();
bool runningAsRoot();
