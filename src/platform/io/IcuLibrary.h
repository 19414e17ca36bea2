#pragma once

#include <unicode/ucal.h>
#include <unicode/ucasemap.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "platform/base/SharedLibrary.h"

#define PLATFORM_ICU_FUNCTIONS(X) \
  X(uloc_forLanguageTag)          \
  X(udat_open)                    \
  X(udat_format)                  \
  X(udat_close)                   \
  X(ucal_getHostTimeZone)         \
  X(u_strFromUTF8)                \
  X(u_strToUTF8)                  \
  X(ucasemap_open)                \
  X(ucasemap_utf8ToUpper)         \
  X(ucasemap_close)

namespace platform {

// ICU's C functions, opened on first use: only the journal's dates and a few headings call
// them, and the libraries (with their 30 MB of data) would otherwise be mapped and resolved
// by every start. The names are the versioned ones of the headers built against.
class IcuLibrary {
 public:
  PLATFORM_ICU_FUNCTIONS(PLATFORM_FUNCTION_POINTER)

  // The library of the process, opened on the first call from any thread; null when it
  // cannot be opened or lacks a function.
  static const IcuLibrary* open();

 private:
  IcuLibrary() = default;
};

}  // namespace platform
