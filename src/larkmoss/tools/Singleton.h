#pragma once

#include <memory>
#include <typeinfo>

#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/SingletonRegistry.h"

namespace larkmoss::tools {

// Base of the application's singletons: `T::instance()` makes the one object on first use, held
// by the current ServiceOwner. Any other construction of a T throws
// std::logic_error("Singleton Class -- use T.instance"). The object is held by a shared_ptr so
// that singletons which are display objects can be put in the display tree. Everything runs on
// the user-interface thread: no locking.
template <class T>
class Singleton {
 public:
  static T& instance() { return *instancePtr(); }
  static const std::shared_ptr<T>& instancePtr() {
    return ServiceOwner::current().obtain<T>([] {
      _creating = true;
      std::shared_ptr<T> made;
      try {
        made.reset(new T());
      } catch (...) {
        _creating = false;
        throw;
      }
      return made;
    });
  }
  static bool exists() { return ServiceOwner::current().has<T>(); }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() {
    if (!_creating) SingletonRegistry::throwSecondInstance(typeid(T));
    // Cleared at once: a T built from inside T's own constructor is a second one too.
    _creating = false;
  }
  virtual ~Singleton() = default;

 private:
  // True only while instance() builds a T, so that any other construction is refused.
  static inline bool _creating = false;
};

}  // namespace larkmoss::tools
