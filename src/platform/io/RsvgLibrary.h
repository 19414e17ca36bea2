#pragma once

#include <librsvg/rsvg.h>

#include "platform/base/SharedLibrary.h"

#define PLATFORM_RSVG_FUNCTIONS(X) \
  X(rsvg_handle_new_from_data)     \
  X(rsvg_handle_set_dpi)           \
  X(rsvg_handle_render_document)

namespace platform {

// librsvg, opened when a drawing is first rasterised: sizes are read without it, and the
// drawings the build rasterised come from their pack (DrawingPack), so a run that draws no other
// vector art neither maps it nor the libraries it brings (pixbuf, libxml2, ICU).
class RsvgLibrary {
 public:
  PLATFORM_RSVG_FUNCTIONS(PLATFORM_FUNCTION_POINTER)

  static constexpr const char* FILE = "librsvg-2.so.2";
  // The Debian package that brings it.
  static constexpr const char* PACKAGE = "librsvg2-2";

  // The library of the process, opened on the first call from any thread; null when it
  // cannot be opened or lacks a function.
  static const RsvgLibrary* open();

 private:
  RsvgLibrary() = default;
};

}  // namespace platform
