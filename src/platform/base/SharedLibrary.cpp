/*
 * Opens a library with its symbols bound at once and kept local, and holds the reason when that
 * fails.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/base/Sanitizers.h"

namespace platform {

namespace {
#ifdef PLATFORM_SANITIZED
constexpr int kOwnFirst = 0;
#else
constexpr int kOwnFirst = RTLD_DEEPBIND;
#endif
}  // namespace

SharedLibrary::SharedLibrary(const std::string& file, Binding binding) {
  _handle =
      dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (binding == Binding::OwnFirst ? kOwnFirst : 0));
  if (!_handle) {
    // Read once into a variable, since dlerror() clears its message when called.
    const char* why = dlerror();
    _failure = why ? why : "cannot open " + file;
  }
}

void* SharedLibrary::symbol(const char* name) const {
  return _handle ? dlsym(_handle, name) : nullptr;
}

}  // namespace platform
