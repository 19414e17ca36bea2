#include "larkmoss/tools/SingletonRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace larkmoss::tools {

namespace {

std::vector<std::function<void()>>& destroyers() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void SingletonRegistry::resetAll() {
  auto& list = destroyers();
  // A destructor may touch another singleton; take each one off before running it.
  while (!list.empty()) {
    std::function<void()> destroy = std::move(list.back());
    list.pop_back();
    destroy();
  }
}

int SingletonRegistry::liveCount() {
  return int(destroyers().size());
}

void SingletonRegistry::add(std::function<void()> destroy) {
  destroyers().push_back(std::move(destroy));
}

std::string SingletonRegistry::className(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  size_t cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

void SingletonRegistry::throwSecondInstance(const std::type_info& type) {
  throw std::logic_error("Singleton Class -- use " + className(type) + ".instance");
}

}  // namespace larkmoss::tools
