#include "platform/io/RsvgLibrary.h"

namespace platform {

const RsvgLibrary* RsvgLibrary::open() {
  PLATFORM_OPEN_ONCE(RsvgLibrary, "librsvg-2.so.2", PLATFORM_RSVG_FUNCTIONS)
}

}  // namespace platform
