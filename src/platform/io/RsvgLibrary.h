#pragma once

#include <librsvg/rsvg.h>

#include "platform/base/SharedLibrary.h"

#define PLATFORM_RSVG_FUNCTIONS(X) \
  X(rsvg_handle_new_from_data)     \
  X(rsvg_handle_set_dpi)           \
  X(rsvg_handle_render_document)

namespace platform {

// librsvg, opened when a drawing is first rasterised: sizes are read without it, so a start
// that draws no vector art neither maps it nor the libraries it brings (pixbuf, libxml2, ICU).
class RsvgLibrary {
 public:
  PLATFORM_RSVG_FUNCTIONS(PLATFORM_FUNCTION_POINTER)

  static constexpr const char* FILE = "librsvg-2.so.2";
  // The Debian package that brings it.
  static constexpr const char* PACKAGE = "librsvg2-2";

  // The library of the process, opened on the first call from any thread; null when it
  // cannot be opened or lacks a function.
  static const RsvgLibrary* open();
  // Starts opening it on a thread of its own and returns at once, for a program that will draw
  // soon (a window behind its splash); a quit waits for that opening. Later calls do nothing.
  static void preload();

 private:
  RsvgLibrary() = default;
};

}  // namespace platform
