#include "platform/net/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <vector>

#include "platform/events/RunLoop.h"
#include "platform/net/WebUrl.h"

extern char** environ;

namespace platform {

namespace {

UrlOpener::Handler& handler() {
  static UrlOpener::Handler h;
  return h;
}

// Openers that have been started and not yet reaped.
std::vector<pid_t>& children() {
  static std::vector<pid_t> pids;
  return pids;
}

RunLoop::PollerId reaper = 0;

}  // namespace

bool UrlOpener::open(const std::string& url) {
  if (!WebUrl::isHttpUrl(url)) return false;
  if (handler()) return handler()(url);
  return spawnOpener(url);
}

void UrlOpener::setHandler(Handler h) {
  handler() = std::move(h);
}

bool UrlOpener::spawnOpener(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The opener must not read the application's input, nor inherit its signal handling.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The address is the opener's only argument: no shell sees it.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;

  children().push_back(pid);
  if (!reaper) reaper = RunLoop::main().addPoller([] { reapChildren(); });
  return true;
}

void UrlOpener::reapChildren() {
  std::erase_if(children(), [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || r < 0;
  });
  if (children().empty() && reaper) {
    RunLoop::main().removePoller(reaper);
    reaper = 0;
  }
}

}  // namespace platform
