/*
 * Passes a target either to a replacement handler or to a child process running xdg-open. Each
 * child started is recorded in NetState, and one poller on the main loop collects exit statuses
 * without blocking and runs the callbacks. The poller exists only while children remain.
 */
#include "platform/net/DesktopOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <functional>
#include <vector>

#include "platform/events/RunLoop.h"
#include "platform/net/NetState.h"

// The C library's own: the environment a child opener inherits.
extern char** environ;

namespace platform {

bool DesktopOpener::open(const std::string& target) {
  return open(target, nullptr);
}

bool DesktopOpener::open(const std::string& target, std::function<void(bool)> pEnded) {
  if (target.empty() || target[0] == '-') return false;
  if (target.find('\0') != std::string::npos) return false;
  if (auto& handler = NetState::current().desktopHandler) {
    if (!handler(target)) return false;
    // Posted, not called here, so the callback cannot run before open() has returned, just as with
    // a real child.
    if (pEnded) RunLoop::main().post([pEnded = std::move(pEnded)] { pEnded(true); });
    return true;
  }
  return spawn(target, std::move(pEnded));
}

void DesktopOpener::setHandler(Handler h) {
  NetState::current().desktopHandler = std::move(h);
}

bool DesktopOpener::spawn(const std::string& target, std::function<void(bool)> pExited) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The opener's complaints are not the application's: a failure is reported once, by the caller.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  // A child inherits blocked signals, and ignored ones stay ignored across exec, so both are
  // reset.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The error comes back as the return value; `pExited` is dropped uncalled.
  if (rc != 0) return false;

  NetState& state = NetState::current();
  state.children.push_back({pid, std::move(pExited)});
  // One poller serves all children; its loop is kept because removal must go to the same one.
  if (!state.reaper) {
    state.reaperLoop = &RunLoop::main();
    state.reaper = state.reaperLoop->addPoller([&state] { reapChildren(state); });
  }
  return true;
}

void DesktopOpener::reapChildren(NetState& state) {
  std::vector<std::function<void()>> ended;
  std::erase_if(state.children, [&](NetState::Child& child) {
    int status = 0;
    pid_t r = waitpid(child.pid, &status, WNOHANG);
    // 0 means still running. An error such as no such child also drops the entry, reported as
    // false, or it would be polled forever.
    if (r != child.pid && r >= 0) return false;
    bool ok = r == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (child.exited) ended.push_back([f = std::move(child.exited), ok] { f(ok); });
    return true;
  });
  // Called after the list is settled: a callback may start another opener.
  for (auto& f : ended) f();
  // Checked after the callbacks: if one started another opener, the list is not empty and the
  // poller stays.
  if (state.children.empty() && state.reaper) {
    state.reaperLoop->removePoller(state.reaper);
    state.reaper = 0;
  }
}

}  // namespace platform
