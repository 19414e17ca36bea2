/*
 * Passes the library's file name, function list and package to the open-once macro.
 */
#include "platform/io/RsvgLibrary.h"

namespace platform {

const RsvgLibrary* RsvgLibrary::open() {
  PLATFORM_OPEN_ONCE(RsvgLibrary, FILE, PLATFORM_RSVG_FUNCTIONS, PACKAGE,
                     "the drawings are shown from their PNG pictures")
}

}  // namespace platform
