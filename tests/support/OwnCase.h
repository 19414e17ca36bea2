#pragma once

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Starts this test program afresh on its one disabled case `caseName` ("Suite.DISABLED_Name"),
// with `variable` added to the environment (how the parent tells the child what to do), and
// `closeInChild` closed there when given. A fresh start rather than a fork: the test process
// has threads, which a forked child could find holding a lock. The child's pid, or -1.
inline pid_t startOwnCase(const std::string& caseName, const std::string& variable,
                          int closeInChild = -1) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + caseName;
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::vector<char*> args = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(),
                             nullptr};
  std::vector<std::string> vars = {variable};
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  pid_t child = -1;
  const int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : child;
}

}  // namespace testsupport
