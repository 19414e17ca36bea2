#include "platform/io/RsvgLibrary.h"

#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {

const RsvgLibrary* RsvgLibrary::open() {
  PLATFORM_OPEN_ONCE(RsvgLibrary, FILE, PLATFORM_RSVG_FUNCTIONS, PACKAGE,
                     "the drawings are shown from their PNG pictures")
}

void RsvgLibrary::preload() {
  static std::once_flag started;
  std::call_once(started, [] {
    static std::thread opener([] { open(); });
    // Registered after the thread, so it runs before the thread is destroyed.
    std::atexit([] { opener.join(); });
  });
}

}  // namespace platform
