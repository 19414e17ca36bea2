/*
 * Starts the server executable as a child process, learns its port from the line it prints, and
 * then signals or stops it through that child. The free functions answer questions about the
 * machine the tests run on.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

ServerProcess::ServerProcess(const std::string& root, const std::string& outbox,
                             const std::vector<std::string>& options, int maxDescriptors) {
  std::vector<std::string> arguments;
  // The shell takes the word after its script as $0, so "sh" fills that place and the server's
  // words become "$@". The exec keeps the process id, so signal() reaches the server and not a
  // shell.
  if (maxDescriptors > 0)
    arguments = {"/bin/sh", "-c", "ulimit -n " + std::to_string(maxDescriptors) + " && exec \"$@\"",
                 "sh"};
  for (const std::string& word : {std::string(SOLTARIN_BINARY_DIR "/soltarin-server"),
                                  std::string("--port"), std::string("0"), std::string("--root"),
                                  root, std::string("--outbox"), outbox})
    arguments.push_back(word);
  arguments.insert(arguments.end(), options.begin(), options.end());
  _process = std::make_unique<ChildProcess>(arguments);
  auto line = _process->waitForLine("listening on ", std::chrono::seconds(20));
  // The port follows the last colon: a line ending in ":4321" gives 4321. Without a line in 20
  // seconds it stays 0 and ready() is false.
  if (line) _port = std::atoi(line->c_str() + line->rfind(':') + 1);
}

std::string ServerProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void ServerProcess::signal(int number) {
  ::kill(_process->pid(), number);
}

std::optional<int> ServerProcess::stop() {
  _process->terminate();
  return _process->wait(std::chrono::seconds(20));
}

std::string systemPython() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  // Binding to port 0 let the system choose; the choice must be read before the socket is closed.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

bool runningAsRoot() {
  return geteuid() == 0;
}
