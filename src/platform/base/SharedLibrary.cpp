#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& file) {
  _handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!_handle) {
    const char* why = dlerror();
    _failure = why ? why : "cannot open " + file;
  }
}

void* SharedLibrary::symbol(const char* name) const {
  return _handle ? dlsym(_handle, name) : nullptr;
}

}  // namespace platform
