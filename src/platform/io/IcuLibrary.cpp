#include "platform/io/IcuLibrary.h"

#include <unicode/uvernum.h>

namespace platform {

const IcuLibrary* IcuLibrary::open() {
  // The i18n library brings the common one it depends on; both are searched.
  PLATFORM_OPEN_ONCE(IcuLibrary, "libicui18n.so." U_ICU_VERSION_SHORT, PLATFORM_ICU_FUNCTIONS,
                     "libicu" U_ICU_VERSION_SHORT,
                     "dates are shown as year-month-day and only ASCII letters in upper case")
}

}  // namespace platform
