#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kOwnFirst = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr int kOwnFirst = 0;
#else
constexpr int kOwnFirst = RTLD_DEEPBIND;
#endif
#else
constexpr int kOwnFirst = RTLD_DEEPBIND;
#endif
}  // namespace

SharedLibrary::SharedLibrary(const std::string& file, Binding binding) {
  _handle =
      dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (binding == Binding::OwnFirst ? kOwnFirst : 0));
  if (!_handle) {
    const char* why = dlerror();
    _failure = why ? why : "cannot open " + file;
  }
}

void* SharedLibrary::symbol(const char* name) const {
  return _handle ? dlsym(_handle, name) : nullptr;
}

}  // namespace platform
