#pragma once

#include <string>

#include "platform/base/MissingLibrary.h"

// The name a function is exported under, after any renaming macro of its header (ICU's
// udat_open is udat_open_72).
#define PLATFORM_SYMBOL_NAME(name) PLATFORM_SYMBOL_NAME_(name)
#define PLATFORM_SYMBOL_NAME_(name) #name

// Declares a pointer typed from the function's own declaration: `decltype(&::f) f`.
#define PLATFORM_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

// Resolves `name` from `library` into `api.name`; `missing` keeps the first name not found.
#define PLATFORM_RESOLVE_FUNCTION(library, api, missing, name)                                  \
  api.name = reinterpret_cast<decltype(&::name)>((library).symbol(PLATFORM_SYMBOL_NAME(name))); \
  if (!api.name && (missing).empty()) (missing) = PLATFORM_SYMBOL_NAME(name);
#define PLATFORM_RESOLVE_OPENED(name) PLATFORM_RESOLVE_FUNCTION(opened, api, missing, name)

// The body of a `static const Type* open()`: opens `file` on the first call from any thread
// and resolves each function of the X-macro list `FUNCTIONS` into the members of the same
// names; null when the file or one of the functions is missing, which is then said once
// (MissingLibrary) with the `package` that brings the file and the `consequence`.
#define PLATFORM_OPEN_ONCE(Type, file, FUNCTIONS, package, consequence)                  \
  static const Type* const library = []() -> const Type* {                               \
    static ::platform::SharedLibrary opened(file);                                       \
    static Type api;                                                                     \
    std::string missing = opened.ok() ? std::string() : opened.failure();                \
    FUNCTIONS(PLATFORM_RESOLVE_OPENED)                                                   \
    if (!missing.empty())                                                                \
      ::platform::MissingLibrary::report(file, opened.ok() ? "it has no " + missing : missing, \
                                         package, consequence);                          \
    return missing.empty() ? &api : nullptr;                                             \
  }();                                                                                   \
  return library;

namespace platform {

// A library opened while running, for what only some runs use, so that the others neither
// map it nor resolve its symbols. Opened local (its dependencies' symbols never stand in for
// the program's) and never closed: threads and exit handlers it starts may outlive any owner.
class SharedLibrary {
 public:
  // Where the library's own references are looked up first: in the program, as the loader
  // does by default, or in the library and its dependencies, which spares a library with
  // many dependencies most of its lookups (left to the default under the sanitizers, which
  // refuse it).
  enum class Binding { ProgramFirst, OwnFirst };

  // Opens `file` as dlopen finds it; see ok() and failure().
  explicit SharedLibrary(const std::string& file, Binding binding = Binding::ProgramFirst);

  bool ok() const { return _handle != nullptr; }
  // Why it could not be opened.
  const std::string& failure() const { return _failure; }
  // The address of `name` in the library or what it depends on; null if absent or not open.
  void* symbol(const char* name) const;

 private:
  void* _handle = nullptr;
  std::string _failure;
};

}  // namespace platform
