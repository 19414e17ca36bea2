#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

// Sets TZ for one test and puts the old value back.
class ScopedTz {
 public:
  explicit ScopedTz(const char* zone) {
    const char* old = std::getenv("TZ");
    _hadOld = old != nullptr;
    if (old) _old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTz() {
    if (_hadOld)
      setenv("TZ", _old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  bool _hadOld = false;
  std::string _old;
};

}  // namespace testsupport
