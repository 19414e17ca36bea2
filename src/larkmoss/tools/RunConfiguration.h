#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace larkmoss::tools {

// The settings, styles, hooks and setups of one run, one section per type (a service's Setup,
// a style, a hook...). The start-up function fills it once from the command line, the device
// profile and the preferences; the services owner holds it, so each run, and each test, starts
// from the defaults and none leaks into the next. User-interface thread only.
class RunConfiguration {
 public:
  // The section of type T, made with its defaults on first use.
  template <class T>
  T& section() {
    std::shared_ptr<void>& held = _sections[std::type_index(typeid(T))];
    if (!held) held = std::make_shared<T>();
    return *static_cast<T*>(held.get());
  }
  // Every section back to its defaults.
  void clear() { _sections.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> _sections;
};

}  // namespace larkmoss::tools
