#include "platform/net/CurlLibrary.h"

#include <pthread.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/base/MissingLibrary.h"

namespace platform {

namespace {
constexpr const char* kWithout = "nothing is sent to or asked of a server";
}

CurlLibrary::CurlLibrary(std::string file) : _file(std::move(file)) {}

CurlLibrary::~CurlLibrary() {
  waitForOpener();
}

CurlLibrary& CurlLibrary::shared() {
  // Never destroyed: clients held by singletons may still clean up through it at exit.
  static CurlLibrary* library = [] {
    auto* l = new CurlLibrary("libcurl.so.4");
    // A program that quits while the library is opening lets the opening finish rather than
    // tear the process down under it; a fork waits for it too, so the child inherits no lock
    // the opening thread held.
    std::atexit([] { shared().waitForOpener(); });
    pthread_atfork([] { shared().waitForOpener(); }, nullptr, nullptr);
    return l;
  }();
  return *library;
}

void CurlLibrary::preload() {
  std::call_once(_threadStarted, [this] {
    _preloaded.store(true, std::memory_order_release);
    {
      std::lock_guard lock(_openerLock);
      try {
        _opener = std::thread([this] { open(); });
        return;
      } catch (const std::system_error&) {
      }
    }
    // With no thread to be had, waiting requests would never start: open it here instead.
    open();
  });
}

void CurlLibrary::finishPreload() {
  if (_preloaded.load(std::memory_order_acquire) && _needed.load(std::memory_order_acquire)) open();
}

const CurlLibrary::Api* CurlLibrary::open() {
  std::call_once(_loaded, [this] { load(); });
  return ready();
}

void CurlLibrary::load() {
  // Its thousands of lookups kept to its own libraries first: a third of the opening.
  SharedLibrary library(_file, SharedLibrary::Binding::OwnFirst);
  if (!library.ok()) {
    _failure = library.failure();
    MissingLibrary::report(_file, _failure, PACKAGE, kWithout);
    _state.store(State::Failed, std::memory_order_release);
    return;
  }
  Api api;
  std::string missing;
#define PLATFORM_CURL_RESOLVE(name) PLATFORM_RESOLVE_FUNCTION(library, api, missing, name)
  PLATFORM_CURL_FUNCTIONS(PLATFORM_CURL_RESOLVE)
#undef PLATFORM_CURL_RESOLVE
  if (!missing.empty()) _failure = _file + " has no " + missing;
  // The library stays open even then: one in use elsewhere in the process is not unloaded
  // under it.
  if (!missing.empty() || api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    if (_failure.empty()) _failure = "libcurl could not be initialised";
    MissingLibrary::report(_file, _failure, PACKAGE, kWithout);
    _state.store(State::Failed, std::memory_order_release);
    return;
  }
  _api = api;
  _state.store(State::Open, std::memory_order_release);
}

void CurlLibrary::waitForOpener() {
  std::lock_guard lock(_openerLock);
  if (_opener.joinable() && _opener.get_id() != std::this_thread::get_id()) _opener.join();
}

}  // namespace platform
