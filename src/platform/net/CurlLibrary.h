#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <curl/curl.h>

#include "platform/base/SharedLibrary.h"

// Every libcurl function the program calls; each becomes a pointer of the same type.
#define PLATFORM_CURL_FUNCTIONS(X) \
  X(curl_global_init)              \
  X(curl_free)                     \
  X(curl_easy_init)                \
  X(curl_easy_setopt)              \
  X(curl_easy_getinfo)             \
  X(curl_easy_cleanup)             \
  X(curl_easy_strerror)            \
  X(curl_slist_append)             \
  X(curl_slist_free_all)           \
  X(curl_multi_init)               \
  X(curl_multi_cleanup)            \
  X(curl_multi_add_handle)         \
  X(curl_multi_remove_handle)      \
  X(curl_multi_perform)            \
  X(curl_multi_info_read)          \
  X(curl_multi_strerror)           \
  X(curl_url)                      \
  X(curl_url_cleanup)              \
  X(curl_url_set)                  \
  X(curl_url_get)

namespace platform {

// libcurl, opened when the program first needs the network rather than at start-up: with the
// twenty-odd libraries it brings along it would cost every launch time and memory, though
// most launches make no request. It is never closed once open.
class CurlLibrary {
 public:
  struct Api {
    PLATFORM_CURL_FUNCTIONS(PLATFORM_FUNCTION_POINTER)
  };

  enum class State { Opening, Open, Failed };

  // The Debian package that brings the system's library.
  static constexpr const char* PACKAGE = "libcurl4";

  // `file` is what dlopen is given; nothing is opened yet.
  explicit CurlLibrary(std::string file);
  // Waits for an opening still under way on its thread.
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // The system's libcurl, shared by the whole process.
  static CurlLibrary& shared();

  // Starts opening on a thread of its own and returns at once; later calls do nothing.
  void preload();
  // A request waits for the opening under way.
  void markNeeded() { _needed.store(true, std::memory_order_release); }
  // Blocks until an opening that preload() started has finished, once a request waits for it;
  // starts none. The headless host calls it before each frame, so requests start at a fixed
  // frame there, while an opening started ahead of any request goes on beside the frames.
  void finishPreload();
  // Opens on the calling thread if nothing has yet (or waits for the opening thread). Null
  // when the library or one of its functions is missing. Thread-safe.
  const Api* open();
  // Never blocks: Opening until an opening has finished, whether or not one has started.
  State state() const { return _state.load(std::memory_order_acquire); }
  // Null unless state() is Open.
  const Api* ready() const { return state() == State::Open ? &_api : nullptr; }
  // Why it failed, once state() is Failed.
  const std::string& failure() const { return _failure; }

 private:
  void load();
  void waitForOpener();

  std::string _file;
  std::once_flag _loaded;
  std::once_flag _threadStarted;
  // Started on the interface thread, waited for by whichever thread forks or ends the program.
  std::mutex _openerLock;
  std::thread _opener;
  std::atomic<bool> _preloaded{false};
  std::atomic<bool> _needed{false};
  std::atomic<State> _state{State::Opening};
  std::string _failure;
  Api _api;
};

}  // namespace platform
