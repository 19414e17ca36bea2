#pragma once

#include <functional>
#include <string>
#include <typeinfo>

namespace larkmoss::tools {

// The application's services as tests see them: those of the current ServiceOwner.
class SingletonRegistry {
 public:
  // Destroys every live service, the newest first, so that one may still use the older ones
  // it was built on while it goes.
  static void resetAll();
  static int liveCount();

  // Singleton<T> side.
  // The class name the error message names: unqualified, e.g. "ApplicationManager".
  static std::string className(const std::type_info& type);
  [[noreturn]] static void throwSecondInstance(const std::type_info& type);
};

}  // namespace larkmoss::tools
