#pragma once

#include <functional>
#include <string>
#include <typeinfo>

namespace larkmoss::tools {

// Keeps track of every singleton made through Singleton<T>::instance(), so that tests can start
// each case from a fresh application.
class SingletonRegistry {
 public:
  // Destroys every live singleton, the newest first, so that one may still use the older ones
  // it was built on while it goes.
  static void resetAll();
  static int liveCount();

  // Singleton<T> side.
  static void add(std::function<void()> destroy);
  // The class name the error message names: unqualified, e.g. "ApplicationManager".
  static std::string className(const std::type_info& type);
  [[noreturn]] static void throwSecondInstance(const std::type_info& type);
};

}  // namespace larkmoss::tools
