/*
 * Keeps no state of its own: resetting and counting go to whichever ServiceOwner is current at the
 * time of the call. It also builds the error for a second construction from the type's readable
 * name.
 */
#include "larkmoss/tools/SingletonRegistry.h"

#include "larkmoss/tools/ServiceOwner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace larkmoss::tools {

void SingletonRegistry::resetAll() {
  ServiceOwner::current().reset();
}

int SingletonRegistry::liveCount() {
  return ServiceOwner::current().liveCount();
}

std::string SingletonRegistry::className(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // "larkmoss::tools::WebServices" has its last "::" at 15, so the name starts at 17:
  // "WebServices".
  size_t cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

void SingletonRegistry::throwSecondInstance(const std::type_info& type) {
  throw std::logic_error("Singleton Class -- use " + className(type) + ".instance");
}

}  // namespace larkmoss::tools
