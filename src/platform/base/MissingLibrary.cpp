/*
 * Words a notice about an unusable library and writes it to stderr at most once per file name. The
 * names already told sit in a static set shared by all threads.
 */
#include "platform/base/MissingLibrary.h"

#include <errno.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {

std::string MissingLibrary::message(const std::string& file, const std::string& why,
                                    const std::string& package, const std::string& consequence) {
  std::string text = file + " cannot be used";
  if (!why.empty()) text += " (" + why + ")";
  if (!consequence.empty()) text += "; " + consequence;
  text += ". It comes with the package " + package + ".";
  return text;
}

bool MissingLibrary::report(const std::string& file, const std::string& why,
                            const std::string& package, const std::string& consequence) {
  // Each missing library is told once a process, whichever thread finds it missing.
  static std::mutex guard;
  static std::set<std::string> said;
  {
    std::lock_guard lock(guard);
    // insert() tests and records in one step, so only one of two racing threads writes. The key is
    // the file alone: a later report with another reason stays silent.
    if (!said.insert(file).second) return false;
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
               message(file, why, package, consequence).c_str());
  return true;
}

}  // namespace platform
