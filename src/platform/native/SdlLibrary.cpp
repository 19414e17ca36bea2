#include "platform/native/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace platform {

namespace {
// The library is opened once a process and kept: windows of several runtimes share it.
std::atomic<const SdlLibrary*> opened{nullptr};
std::string& failureText() {
  static std::string why;
  return why;
}
}

std::unique_ptr<SdlLibrary> SdlLibrary::load(const char* name, std::string* why) {
  // Local: SDL's symbols must not stand in for anything else the process resolves.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    if (why) *why = error ? error : "cannot open it";
    return nullptr;
  }
  std::unique_ptr<SdlLibrary> lib(new SdlLibrary);
  lib->_handle = handle;
  bool complete = true;
#define SOLTARIN_SDL_RESOLVE(name)                                       \
  lib->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (!lib->name && complete && why) *why = "it has no " #name;          \
  complete = complete && lib->name != nullptr;
  SOLTARIN_SDL_FUNCTIONS(SOLTARIN_SDL_RESOLVE)
#undef SOLTARIN_SDL_RESOLVE
  if (!complete) return nullptr;
  return lib;
}

SdlLibrary::~SdlLibrary() {
  if (_handle) dlclose(_handle);
}

const SdlLibrary* SdlLibrary::open() {
  // Never closed: SDL's own threads and exit handlers may run until the process ends.
  static const SdlLibrary* const library = [] {
    const SdlLibrary* lib = load(DEFAULT_NAME, &failureText()).release();
    opened.store(lib, std::memory_order_release);
    return lib;
  }();
  return library;
}

const std::string& SdlLibrary::openFailure() {
  open();
  return failureText();
}

const SdlLibrary* SdlLibrary::ifOpen() {
  return opened.load(std::memory_order_acquire);
}

const SdlLibrary* SdlLibrary::ifVideo() {
  const SdlLibrary* sdl = ifOpen();
  if (sdl && sdl->SDL_WasInit(SDL_INIT_VIDEO) != 0 && sdl->SDL_GetCurrentVideoDriver() != nullptr)
    return sdl;
  return nullptr;
}

}  // namespace platform
