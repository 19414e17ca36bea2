/*
 * Looks the key up in the shared StringsManager on each call.
 */
#include "app/Tools/_.h"

#include "app/Tools/StringsManager.h"

namespace app {

std::optional<std::string> _(const std::string& pString) {
  return StringsManager::instance().getString(pString);
}

}  // namespace app
